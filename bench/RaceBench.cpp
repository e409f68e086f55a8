// The headless race of level 6 with every bot, as the autopilot drives it: game seconds per
// wall second, the share of Bullet's own steps in it, and heap allocations per race frame,
// counted at malloc for the whole process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/HeadlessRace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Frames of the window over which the allocation goal is read: the race is well under
/// way, every bot has made its first throws.
constexpr long long kWindowFrom = 720, kWindowTo = 2520;

/// Sums over the race frames of one or more races; start-up (boot, level load, start
/// screen) is left out.
struct RaceTotals {
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    double bulletSeconds = 0.0;
    double querySeconds = 0.0;  // Bullet's ray tests
    uint64_t frames = 0;
    uint64_t steps = 0;
    uint64_t allocations = 0;         // all of them
    uint64_t routineAllocations = 0;  // in frames that started a routine
    uint64_t breakUpAllocations = 0;  // in frames in which a car broke up or died
    uint64_t framesAllocating = 0;    // frames with an allocation of neither kind
    uint64_t windowFrames = 0;
    uint64_t windowAllocations = 0;
    long long startFrames = 0;  // frames before the race is on
};

/// Cars still able to move: a change between frames means a car broke up or died.
int CarsAlive(const std::vector<game::BotMovement*>& bots, const game::CarMovement* player) {
    int n = player && player->_isCanMove ? 1 : 0;
    for (const auto* b : bots) n += b->GetLifeState() ? 1 : 0;
    return n;
}

void RunRace(int level, RaceTotals& totals) {
    HeadlessRace race(level);
    if (!race.RunToStart()) return;
    engine::Engine& e = race.GetEngine();
    std::vector<game::BotMovement*> bots;
    for (engine::GameObject* o : e.FindAllWithTag(game::Constants::Tags::BOT))
        if (auto* b = o->GetComponent<game::BotMovement>()) bots.push_back(b);
    const game::CarMovement* player = nullptr;
    if (engine::GameObject* o = e.FindWithTag(game::Constants::Tags::PLAYER))
        player = o->GetComponent<game::CarMovement>();

    totals.startFrames = e.GetTime().FrameCount();
    const double gameStart = e.GetTime().GameTime();
    const double bulletStart = race.Physics().SimulationSeconds();
    const double queryStart = race.Physics().QuerySeconds();
    const uint64_t stepsStart = race.Physics().SimulationSteps();
    int alive = CarsAlive(bots, player);
    size_t bodies = race.Physics().BodyCount();
    while (race.Playing()) {
        const long long frame = e.GetTime().FrameCount();
        const uint64_t a0 = AllocationCounter::Count();
        const uint64_t r0 = engine::Routine::FramesMade();
        const auto t0 = Clock::now();
        AllocationCounter::Trace(true);
        race.Frame();
        AllocationCounter::Trace(false);
        const auto t1 = Clock::now();
        const uint64_t a = AllocationCounter::Count() - a0;
        const bool routines = engine::Routine::FramesMade() != r0;
        const int nowAlive = CarsAlive(bots, player);
        const size_t nowBodies = race.Physics().BodyCount();
        const bool breakUp = nowAlive != alive || nowBodies != bodies;
        alive = nowAlive;
        bodies = nowBodies;
        totals.wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        totals.allocations += a;
        if (a > 0 && std::getenv("TETHER_ALLOC_TRACE"))
            std::fprintf(stderr, "-- frame %lld: the allocations above, %s\n", frame,
                         breakUp    ? "a break-up"
                         : routines ? "a routine start"
                                    : "aside");
        if (breakUp)
            totals.breakUpAllocations += a;
        else if (routines)
            totals.routineAllocations += a;
        else
            totals.framesAllocating += a > 0 ? 1 : 0;
        if (frame >= kWindowFrom && frame < kWindowTo) {
            ++totals.windowFrames;
            totals.windowAllocations += a;
        }
        ++totals.frames;
    }
    totals.gameSeconds += e.GetTime().GameTime() - gameStart;
    totals.bulletSeconds += race.Physics().SimulationSeconds() - bulletStart;
    totals.querySeconds += race.Physics().QuerySeconds() - queryStart;
    totals.steps += race.Physics().SimulationSteps() - stepsStart;
}

void Add(RaceTotals& sum, const RaceTotals& one) {
    sum.wallSeconds += one.wallSeconds;
    sum.gameSeconds += one.gameSeconds;
    sum.bulletSeconds += one.bulletSeconds;
    sum.querySeconds += one.querySeconds;
    sum.frames += one.frames;
    sum.steps += one.steps;
    sum.allocations += one.allocations;
    sum.routineAllocations += one.routineAllocations;
    sum.breakUpAllocations += one.breakUpAllocations;
    sum.framesAllocating += one.framesAllocating;
    sum.windowFrames += one.windowFrames;
    sum.windowAllocations += one.windowAllocations;
    sum.startFrames = one.startFrames;
}

void BM_RaceLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    RaceTotals totals;
    for (auto _ : state) {
        RaceTotals one;
        RunRace(level, one);
        state.SetIterationTime(one.wallSeconds);
        Add(totals, one);
    }
    const double frames = static_cast<double>(totals.frames ? totals.frames : 1);
    const double wall = totals.wallSeconds;
    state.counters["x_realtime"] = totals.gameSeconds / wall;
    state.counters["frame_us"] = 1e6 * wall / frames;
    state.counters["bullet_step_us"] =
        1e6 * totals.bulletSeconds / static_cast<double>(totals.steps ? totals.steps : 1);
    // Everything but Bullet's steps, per frame and over Bullet's steps: the game's and
    // engine's own cost.
    state.counters["own_us"] = 1e6 * (wall - totals.bulletSeconds) / frames;
    state.counters["own_over_bullet"] = (wall - totals.bulletSeconds) / totals.bulletSeconds;
    // The same with Bullet's ray tests (the bots' look-ahead, the hooks' aim) counted as Bullet's.
    const double bullet = totals.bulletSeconds + totals.querySeconds;
    state.counters["own_over_bullet_and_rays"] = (wall - bullet) / bullet;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["other_allocs_per_frame"] =
        static_cast<double>(totals.allocations - totals.routineAllocations - totals.breakUpAllocations) /
        frames;
    state.counters["routine_allocs_per_frame"] = static_cast<double>(totals.routineAllocations) / frames;
    state.counters["breakup_allocs_per_frame"] = static_cast<double>(totals.breakUpAllocations) / frames;
    state.counters["window_allocs_per_frame"] =
        static_cast<double>(totals.windowAllocations) /
        static_cast<double>(totals.windowFrames ? totals.windowFrames : 1);
    state.counters["frames_allocating"] = static_cast<double>(totals.framesAllocating) / frames;
    state.counters["start_frames"] = static_cast<double>(totals.startFrames);
    state.counters["race_frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceLevel)->Arg(6)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
