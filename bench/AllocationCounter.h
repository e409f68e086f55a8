#pragma once
#include <cstdint>

namespace bench {

/// Counts heap allocations of the whole bench program at the C library's level: malloc,
/// calloc, realloc and the aligned forms are interposed in AllocationCounter.cpp, so every
/// `new`, container growth, shared_ptr control block and Bullet's own pools add one.
/// Reading the count is cheap enough to do around every frame.
class AllocationCounter {
public:
    /// Allocations since the program started (all threads).
    static uint64_t Count();

    /// While on, and when the environment has TETHER_ALLOC_TRACE=1, each allocation prints
    /// its call stack to stderr: for finding what allocates during race frames.
    static void Trace(bool on);
};

}  // namespace bench
