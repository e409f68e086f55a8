#include "engine/core/BlockPool.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kSmallest = 4096;                    // one class per multiple of 16 bytes up to here,
constexpr std::size_t kSmallClasses = kSmallest / kAlign;  // then one per power of two
constexpr int kLargestLog2 = 20;                           // bigger blocks are rare and long-lived
constexpr std::size_t kClasses = kSmallClasses + (kLargestLog2 - 12);
constexpr uint32_t kLarge = UINT32_MAX;

// The size class of a request and the bytes a block of that class holds.
std::size_t ClassOf(std::size_t size) {
    if (size <= kSmallest) return size == 0 ? 0 : (size - 1) / kAlign;
    const int log2 = 64 - std::countl_zero(static_cast<uint64_t>(size - 1));  // 2^log2 >= size
    return log2 > kLargestLog2 ? kClasses : kSmallClasses + static_cast<std::size_t>(log2 - 13);
}

std::size_t ClassBytes(std::size_t index) {
    return index < kSmallClasses ? (index + 1) * kAlign : std::size_t{1} << (index - kSmallClasses + 13);
}

// Sits in front of every block, 16 bytes so the block stays aligned.
struct alignas(kAlign) Header {
    uint32_t sizeClass;
};

// Memory for a header and the block behind it. Aligned by request: malloc aligns to 16 on
// x86_64 but only to 8 on wasm32.
Header* RawBlock(std::size_t blockBytes) {
    const std::size_t bytes = (sizeof(Header) + blockBytes + kAlign - 1) / kAlign * kAlign;
    auto* h = static_cast<Header*>(std::aligned_alloc(kAlign, bytes));
    if (!h) throw std::bad_alloc();
    return h;
}

struct FreeBlock {
    FreeBlock* next;
};

// Plain data with a constant initialiser and no destructor to run: usable from static
// constructors and destructors of any other file, in any order.
struct Pool {
    std::mutex mutex;
    FreeBlock* lists[kClasses] = {};
    std::size_t made = 0;
};

constinit Pool g_pool;

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (index >= kClasses) {
        Header* h = RawBlock(size);
        h->sizeClass = kLarge;
        return h + 1;
    }
    {
        std::lock_guard<std::mutex> lock(g_pool.mutex);
        if (FreeBlock* b = g_pool.lists[index]) {
            g_pool.lists[index] = b->next;
            return b;
        }
        ++g_pool.made;
    }
    Header* h = RawBlock(ClassBytes(index));
    h->sizeClass = static_cast<uint32_t>(index);
    return h + 1;
}

void BlockPool::Free(void* block) noexcept {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard<std::mutex> lock(g_pool.mutex);
    b->next = g_pool.lists[h->sizeClass];
    g_pool.lists[h->sizeClass] = b;
}

std::size_t BlockPool::BlocksMade() {
    std::lock_guard<std::mutex> lock(g_pool.mutex);
    return g_pool.made;
}

}  // namespace engine
