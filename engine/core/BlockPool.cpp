#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kLargest = 4096;            // bigger blocks are rare and long-lived
constexpr std::size_t kClasses = kLargest / kAlign;  // one per multiple of 16 bytes
constexpr uint32_t kLarge = UINT32_MAX;

// Sits in front of every block, 16 bytes so the block stays aligned.
struct alignas(kAlign) Header {
    uint32_t sizeClass;
};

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
    const std::size_t index = size == 0 ? 0 : (size - 1) / kAlign;
    if (index >= kClasses) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!h) throw std::bad_alloc();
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
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + (index + 1) * kAlign));
    if (!h) throw std::bad_alloc();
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
