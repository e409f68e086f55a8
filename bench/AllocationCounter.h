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
};

}  // namespace bench
