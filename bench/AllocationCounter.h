#pragma once
#include <cstdint>

namespace bench {

/// Counts heap allocations of the whole bench program: global operator new is replaced
/// in AllocationCounter.cpp, so every `new`, container growth and shared_ptr control
/// block adds one. Reading the count is cheap enough to do around every frame.
class AllocationCounter {
public:
    /// Allocations since the program started (all threads).
    static uint64_t Count();

    /// While on, and when the environment has TETHER_ALLOC_TRACE=1, each allocation prints
    /// its call stack to stderr: for finding what allocates during race frames.
    static void Trace(bool on);
};

}  // namespace bench
