#pragma once
#include <cstddef>

namespace engine {

/// A process-wide recycler of small heap blocks, for what is made and dropped again and
/// again while a race runs (routine frames, the physics library's pair and tree records):
/// a freed block waits on the list of its size class for the next request of that size, so
/// after the first moments of play such churn no longer reaches malloc (also the arrays that
/// grow as a race gets crowded, up to a megabyte). Blocks are 16-byte aligned; larger
/// requests go straight to malloc. Thread-safe. The pool keeps its peak: what
/// it holds goes back to the system only at exit.
class BlockPool {
public:
    /// A block of at least `size` bytes; throws std::bad_alloc when memory runs out.
    static void* Allocate(std::size_t size);
    /// Returns a block from Allocate (null is ignored).
    static void Free(void* block) noexcept;
    /// Blocks taken from malloc so far (for tests and benchmarks).
    static std::size_t BlocksMade();
};

}  // namespace engine
