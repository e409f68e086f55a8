// The counting allocator: malloc, calloc, realloc and the aligned forms are interposed in
// this program, so every heap block of the process is counted where it is taken, whoever
// asks for it: operator new (which calls malloc), the C++ library, Bullet's aligned
// allocator, the C library itself. Each forwards to glibc's own entry points.
#include "bench/AllocationCounter.h"

#include <errno.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};
thread_local bool t_inside = false;  // backtrace() allocates the first time it runs

void TraceAllocation(std::size_t size) {
    t_inside = true;
    char line[32];
    const char head[] = "-- allocation of ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    int len = 0;
    std::size_t v = size;
    char digits[24];
    do digits[len++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) && len < 24);
    for (int i = 0; i < len; ++i) line[i] = digits[len - 1 - i];
    line[len++] = '\n';
    (void)!write(STDERR_FILENO, line, static_cast<size_t>(len));
    void* frames[24];
    int depth = backtrace(frames, 24);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_inside = false;
}

void Counted(std::size_t size) {
    if (t_inside) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed)) TraceAllocation(size);
}

}  // namespace

namespace bench {
uint64_t AllocationCounter::Count() {
    return g_allocations.load(std::memory_order_relaxed);
}
void AllocationCounter::Trace(bool on) {
    static const bool wanted = [] {
        const char* v = std::getenv("TETHER_ALLOC_TRACE");
        return v && v[0] == '1';
    }();
    g_trace.store(on && wanted, std::memory_order_relaxed);
}
}  // namespace bench

extern "C" {

void* malloc(size_t size) {
    Counted(size);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Counted(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    if (size != 0 || !p) Counted(size);  // realloc(p, 0) only frees
    return __libc_realloc(p, size);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(size_t align, size_t size) {
    Counted(size);
    return __libc_memalign(align, size);
}

void* aligned_alloc(size_t align, size_t size) {
    return memalign(align, size);
}

int posix_memalign(void** out, size_t align, size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
