// The counting allocator: every form of global operator new and delete is replaced, and
// each allocation adds one to a counter before going to malloc.
#include "bench/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough: the counter is a plain tally and no other data is published through it.
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};

// Prints the size and the call stack of one allocation. It formats by hand and uses write(), since
// stdio could allocate and come back into operator new. The thread_local flag stops such a
// re-entry from recursing, and each thread has its own.
void TraceAllocation(std::size_t size) {
    thread_local bool inside = false;  // backtrace() may allocate the first time
    if (inside) return;
    inside = true;
    char line[32];
    const char head[] = "-- allocation of ";
    write(STDERR_FILENO, head, sizeof head - 1);
    int len = 0;
    std::size_t v = size;
    char digits[24];
    // Digits come out lowest first: 120 gives 0, 2, 1, and the next loop reverses them. The
    // do-while makes size 0 print as "0". A 64-bit size has at most 20 digits, so the digits and
    // the newline fit in line[32].
    do digits[len++] = static_cast<char>('0' + v % 10); while ((v /= 10) && len < 24);
    for (int i = 0; i < len; ++i) line[i] = digits[len - 1 - i];
    line[len++] = '\n';
    write(STDERR_FILENO, line, static_cast<size_t>(len));
    void* frames[24];
    int depth = backtrace(frames, 24);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    inside = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed)) TraceAllocation(size);
    // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // Size 100 with alignment 64 gives 163 / 64 = 2, times 64 = 128. Size 0 rounds to 0, and the
    // call below then asks for one whole alignment unit.
    std::size_t rounded = (size + a - 1) / a * a;  // aligned_alloc wants a multiple
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench {
uint64_t AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }
void AllocationCounter::Trace(bool on) {
    // The environment is read once, at the first call; changing the variable later has no effect.
    static const bool wanted = [] {
        const char* v = std::getenv("TETHER_ALLOC_TRACE");
        return v && v[0] == '1';
    }();
    g_trace.store(on && wanted, std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms turn bad_alloc into null. The attempt has been counted by then, even when it
// fails.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

// Memory from malloc and from aligned_alloc both goes back through free, so every form of delete
// has the same body.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
