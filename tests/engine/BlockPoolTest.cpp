// The block recycler behind routine frames and the physics library's records: a freed
// block comes back for the next request of its size class, aligned, and sizes never mix.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/BlockPool.h"
#include "engine/core/Routine.h"

namespace {

using engine::BlockPool;

struct SizeCase {
    std::size_t size;
    std::size_t sameClass;  ///< another request that must get the freed block back
};

class BlockPoolSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BlockPoolSizes, AFreedBlockServesTheNextRequestOfItsClassWithoutMalloc) {
    const SizeCase c = GetParam();
    void* first = BlockPool::Allocate(c.size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    std::memset(first, 0xAB, c.size);  // the whole block is usable
    BlockPool::Free(first);
    const std::size_t made = BlockPool::BlocksMade();
    void* again = BlockPool::Allocate(c.sameClass);
    EXPECT_EQ(again, first);
    EXPECT_EQ(BlockPool::BlocksMade(), made);
    std::memset(again, 0xCD, c.sameClass);
    BlockPool::Free(again);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolSizes,
                         ::testing::Values(SizeCase{1, 16}, SizeCase{96, 90}, SizeCase{4096, 4081},
                                           SizeCase{5000, 8192}, SizeCase{300000, 524288}));

TEST(BlockPool, BlocksOfOneClassAreNeverHandedToALargerRequest) {
    void* small = BlockPool::Allocate(32);
    BlockPool::Free(small);
    void* larger = BlockPool::Allocate(48);
    EXPECT_NE(larger, small);
    std::memset(larger, 0, 48);
    BlockPool::Free(larger);
}

TEST(BlockPool, BlocksBeyondTheLargestClassStillWork) {
    const std::size_t size = std::size_t{3} << 20;
    auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
    ASSERT_NE(p, nullptr);
    p[0] = 1;
    p[size - 1] = 2;
    BlockPool::Free(p);
    BlockPool::Free(nullptr);
}

engine::Routine Nothing() {
    co_return;
}

TEST(BlockPool, RoutineFramesAreRecycled) {
    { engine::Routine warm = Nothing(); }  // one frame of this size exists now
    const std::size_t made = BlockPool::BlocksMade();
    for (int i = 0; i < 100; ++i) engine::Routine r = Nothing();
    EXPECT_EQ(BlockPool::BlocksMade(), made);
}

}  // namespace
