// The cost of one headless frame as the number of bots and of grapple posts grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/Arena.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// The arena is built anew every ten game seconds, so the bots stay among the posts.
constexpr int kWarmUpFrames = 30;
constexpr int kFramesPerArena = 600;

void BM_FrameScale(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    const int posts = static_cast<int>(state.range(1));
    std::unique_ptr<Arena> arena;
    int framesLeft = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            arena.reset();
            arena = std::make_unique<Arena>(bots, posts);
            for (int i = 0; i < kWarmUpFrames; ++i) arena->Frame();
            framesLeft = kFramesPerArena;
        }
        const uint64_t a0 = AllocationCounter::Count();
        const auto t0 = Clock::now();
        arena->Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocations += AllocationCounter::Count() - a0;
        --framesLeft;
    }
    state.counters["objects"] = static_cast<double>(arena ? arena->GetEngine().ObjectCount() : 0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameScale)
    ->ArgNames({"bots", "posts"})
    ->Args({1, 1000})
    ->Args({10, 1000})
    ->Args({100, 1000})
    ->Args({1000, 1000})
    ->Args({100, 10})
    ->Args({100, 100})
    ->Args({100, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
