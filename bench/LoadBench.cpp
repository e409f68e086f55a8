// Loading a level in this process: the frames from the boot scene to the level's start
// screen (boot, the level's builder steps one per frame, activation, start callbacks).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/HeadlessRace.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string scene = "Level_" + std::to_string(level);
    long long frames = 0;
    for (auto _ : state) {
        HeadlessRace race(level);
        engine::Engine& e = race.GetEngine();
        double seconds = 0.0;
        bool active = false;
        // One frame past activation runs the scene's start callbacks.
        for (int i = 0; i < 600; ++i) {
            const auto t0 = Clock::now();
            race.Frame();
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++frames;
            if (active) break;
            active = e.Scenes().ActiveSceneName() == scene;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
// The first load in a process also composes the game's sounds; warm that up outside.
BENCHMARK(BM_LevelLoad)->Arg(6)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
