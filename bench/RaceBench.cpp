// The headless race of level 6 with every bot, as the autopilot drives it: game seconds per
// wall second, the share of Bullet's own steps in it, and heap allocations per race frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "bench/HeadlessRace.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Sums over the race frames of one or more races; start-up (boot, level load, start
/// screen) is left out.
struct RaceTotals {
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    double bulletSeconds = 0.0;
    double querySeconds = 0.0;  // Bullet's ray tests
    uint64_t frames = 0;
    uint64_t steps = 0;
    uint64_t allocations = 0;      // all of them
    uint64_t routineFrames = 0;    // the coroutine frames among them
    uint64_t framesAllocating = 0;  // frames with an allocation that is not a routine's frame
    long long startFrames = 0;  // frames before the race is on
};

void RunRace(int level, RaceTotals& totals) {
    HeadlessRace race(level);
    if (!race.RunToStart()) return;
    engine::Engine& e = race.GetEngine();
    totals.startFrames = e.GetTime().FrameCount();
    const double gameStart = e.GetTime().GameTime();
    const double bulletStart = race.Physics().SimulationSeconds();
    const double queryStart = race.Physics().QuerySeconds();
    const uint64_t stepsStart = race.Physics().SimulationSteps();
    while (race.Playing()) {
        const uint64_t a0 = AllocationCounter::Count();
        const uint64_t r0 = engine::Routine::FramesMade();
        const auto t0 = Clock::now();
        AllocationCounter::Trace(true);
        race.Frame();
        AllocationCounter::Trace(false);
        const auto t1 = Clock::now();
        const uint64_t a = AllocationCounter::Count() - a0;
        const uint64_t r = engine::Routine::FramesMade() - r0;
        totals.wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        totals.allocations += a;
        totals.routineFrames += r;
        totals.framesAllocating += a > r ? 1 : 0;
        ++totals.frames;
    }
    totals.gameSeconds += e.GetTime().GameTime() - gameStart;
    totals.bulletSeconds += race.Physics().SimulationSeconds() - bulletStart;
    totals.querySeconds += race.Physics().QuerySeconds() - queryStart;
    totals.steps += race.Physics().SimulationSteps() - stepsStart;
}

void BM_RaceLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    RaceTotals totals;
    for (auto _ : state) {
        RaceTotals one;
        RunRace(level, one);
        state.SetIterationTime(one.wallSeconds);
        totals.wallSeconds += one.wallSeconds;
        totals.gameSeconds += one.gameSeconds;
        totals.bulletSeconds += one.bulletSeconds;
        totals.querySeconds += one.querySeconds;
        totals.frames += one.frames;
        totals.steps += one.steps;
        totals.allocations += one.allocations;
        totals.routineFrames += one.routineFrames;
        totals.framesAllocating += one.framesAllocating;
        totals.startFrames = one.startFrames;
    }
    const double frames = static_cast<double>(totals.frames ? totals.frames : 1);
    state.counters["x_realtime"] = totals.gameSeconds / totals.wallSeconds;
    state.counters["frame_us"] = 1e6 * totals.wallSeconds / frames;
    state.counters["bullet_step_us"] = 1e6 * totals.bulletSeconds / static_cast<double>(totals.steps ? totals.steps : 1);
    // Everything but Bullet's steps, over Bullet's steps: the game's and engine's own cost.
    state.counters["own_over_bullet"] = (totals.wallSeconds - totals.bulletSeconds) / totals.bulletSeconds;
    // The same with Bullet's ray tests (the bots' look-ahead, the hooks' aim) counted as Bullet's.
    const double bullet = totals.bulletSeconds + totals.querySeconds;
    state.counters["own_over_bullet_and_rays"] = (totals.wallSeconds - bullet) / bullet;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["other_allocs_per_frame"] =
        static_cast<double>(totals.allocations - totals.routineFrames) / frames;
    state.counters["frames_allocating"] = static_cast<double>(totals.framesAllocating) / frames;
    state.counters["start_frames"] = static_cast<double>(totals.startFrames);
    state.counters["race_frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceLevel)->Arg(6)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
