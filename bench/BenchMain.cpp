// tether_bench: runs the benchmarks, then the measuring runs of the game program itself
// (offscreen and headless child processes), and prints one table of every figure against
// its goal. `--tether=PATH` names the game program; `--no-runs` leaves the child
// processes out; every --benchmark_* flag of Google Benchmark works as usual.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/ProcessRun.h"

#ifndef TETHER_EXE
// Relative to the working directory; the build can define another path, and --tether= overrides
// both.
#define TETHER_EXE "build/tether"
#endif

namespace {

using benchmark::BenchmarkReporter;

/// Prints as the console reporter does and keeps every run for the table.
class Collector : public benchmark::ConsoleReporter {
public:
    // Runs that failed and aggregate rows such as mean or stddev are printed but not kept, so Find
    // meets only plain measurements.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) kept.push_back(r);
    }
    /// The run of `function` whose arguments read `args` ("6", "bots:100/posts:1000").
    const Run* Find(const std::string& function, const std::string& args = "") const {
        // The first match wins when a benchmark was repeated. The pointer leads into kept, so it
        // holds only until another run is added; main looks runs up after all benchmarks have
        // finished.
        for (const Run& r : kept)
            if (r.run_name.function_name == function && r.run_name.args == args) return &r;
        return nullptr;
    }
    std::vector<Run> kept;
};

// The adjusted time is per iteration in the run's own unit, and the multiplier is units per
// second: 2.5 ms / 1000 = 0.0025 s.
double Seconds(const BenchmarkReporter::Run& r) {
    return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
}

// A counter the benchmark did not set reads as 0.
double Counter(const BenchmarkReporter::Run& r, const char* name) {
    auto it = r.counters.find(name);
    return it == r.counters.end() ? 0.0 : it->second.value;
}

// Takes a copy because it sorts. An even count averages the middle two: {1, 2, 4, 9} gives 3. An
// empty list gives 0, so callers test for that first to tell a failure from a fast result.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Row {
    std::string figure;
    std::string measured;
    std::string goal;
    int met;  // 1 met, 0 missed, -1 no goal
};

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The caller decides whether the goal is met, because some goals are upper bounds and others lower
// ones; goalText is only shown, so both must be changed together.
Row Goal(std::string figure, const char* fmt, double value, const char* goalText, bool met) {
    return {std::move(figure), Format(fmt, value), goalText, met ? 1 : 0};
}

Row Info(std::string figure, const char* fmt, double value) {
    return {std::move(figure), Format(fmt, value), "", -1};
}

/// The game seconds a run's summary line reports (`time=S`), or 0.
double GameSeconds(const std::string& output) {
    const size_t at = output.find(" time=");
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 6);
}

/// The child-process figures: exec to first frame, CPU per rendered frame, peak memory.
void MeasureRuns(const std::string& tether, std::vector<Row>& rows) {
    if (access(tether.c_str(), X_OK) != 0) {
        rows.push_back({"game program " + tether, "not found", "", 0});
        return;
    }
    char dirTemplate[] = "/tmp/tether-bench-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    const std::string dataDir = dir ? dir : "/tmp";
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), tether);
        args.push_back("--data-dir");
        args.push_back(dataDir);
        return bench::ProcessRun(args, env);
    };

    // 3. Exec to the first frame drawn: the summary line comes right after that frame.
    std::vector<double> firstFrame;
    for (int i = 0; i < 7; ++i) {
        bench::ProcessRun r = run({"--offscreen", "--frames", "1"});
        if (r.Ok()) firstFrame.push_back(r.MarkerSeconds());
    }
    if (firstFrame.empty())
        rows.push_back({"exec to first frame, offscreen (median of 7)", "failed", "<= 200 ms", 0});
    else
        rows.push_back(Goal("exec to first frame, offscreen (median of 7)", "%.0f ms",
                            1e3 * Median(firstFrame), "<= 200 ms", Median(firstFrame) <= 0.2));
    // 4. The same headless: boot, the sounds, the first level's scene, one frame.
    std::vector<double> headlessStart;
    for (int i = 0; i < 7; ++i) {
        bench::ProcessRun r = run({"--headless", "--frames", "1"});
        if (r.Ok()) headlessStart.push_back(r.MarkerSeconds());
    }
    if (headlessStart.empty())
        rows.push_back({"exec to first frame, headless (median of 7)", "failed", "<= 20 ms", 0});
    else
        rows.push_back(Goal("exec to first frame, headless (median of 7)", "%.1f ms",
                            1e3 * Median(headlessStart), "<= 20 ms", Median(headlessStart) <= 0.02));

    // 5. A rendered frame of level 6 in the race: the difference of two runs that stop in
    // it (the race is on from about frame 5 and lasts over 4000 frames).
    const long long a = 120, b = a + 600;
    std::vector<double> perFrame;
    double offscreenRss = 0.0;
    for (int i = 0; i < 3; ++i) {
        bench::ProcessRun shortRun =
            run({"--offscreen", "--autoplay", "--level", "6", "--frames", std::to_string(a)});
        bench::ProcessRun longRun =
            run({"--offscreen", "--autoplay", "--level", "6", "--frames", std::to_string(b)});
        if (!shortRun.Ok() || !longRun.Ok()) continue;
        perFrame.push_back((longRun.CpuSeconds() - shortRun.CpuSeconds()) / static_cast<double>(b - a));
        offscreenRss = std::max({offscreenRss, shortRun.MaxRssMegabytes(), longRun.MaxRssMegabytes()});
    }
    if (perFrame.empty())
        rows.push_back(
            {"rendered frame, level 6, 540x960 offscreen: CPU (all threads)", "failed", "<= 6 ms", 0});
    else
        rows.push_back(Goal("rendered frame, level 6, 540x960 offscreen: CPU (all threads)", "%.2f ms",
                            1e3 * Median(perFrame), "<= 6 ms", Median(perFrame) <= 0.006));

    // 6. A whole headless race of level 6 as one process: CPU of all its threads (start-up
    // and load included) per game second played, the median of 3; and its peak memory.
    std::vector<double> perGameSecond;
    bench::ProcessRun headless = run({"--headless", "--autoplay", "--level", "6"});
    for (int i = 0; i < 3; ++i) {
        bench::ProcessRun r = i == 0 ? headless : run({"--headless", "--autoplay", "--level", "6"});
        const double played = GameSeconds(r.Output());
        if (r.Ok() && played > 0.0) perGameSecond.push_back(r.CpuSeconds() / played);
    }
    if (perGameSecond.empty())
        rows.push_back({"headless process, level 6: CPU per game second", "failed", "<= 2 ms", 0});
    else
        rows.push_back(Goal("headless process, level 6: CPU per game second", "%.2f ms",
                            1e3 * Median(perGameSecond), "<= 2 ms", Median(perGameSecond) <= 0.002));
    if (headless.Ok())
        rows.push_back(Goal("peak RSS, headless race of level 6", "%.1f MB", headless.MaxRssMegabytes(),
                            "<= 40 MB", headless.MaxRssMegabytes() <= 40.0));
    else
        rows.push_back({"peak RSS, headless race of level 6", "failed", "<= 40 MB", 0});
    if (offscreenRss > 0.0)
        rows.push_back(Goal("peak RSS, offscreen (software GL) run of level 6", "%.1f MB", offscreenRss,
                            "<= 150 MB", offscreenRss <= 150.0));

    // 7. The longest track a level file may ask for, built and shown for a few frames.
    const std::string longest = std::string(TETHER_BENCH_LEVELS) + "/longest_staircase.toml";
    bench::ProcessRun built = run({"--headless", "--level-file", longest, "--frames", "20"});
    if (built.Ok()) {
        rows.push_back(Goal("longest accepted track, headless: load and 20 frames", "%.2f s",
                            built.WallSeconds(), "<= 1 s", built.WallSeconds() <= 1.0));
        rows.push_back(Goal("  peak RSS", "%.1f MB", built.MaxRssMegabytes(), "<= 100 MB",
                            built.MaxRssMegabytes() <= 100.0));
    } else {
        rows.push_back({"longest accepted track, headless: load and 20 frames", "failed", "<= 1 s", 0});
    }
    if (dir) {
        std::string settings = dataDir + "/settings";
        std::remove(settings.c_str());
        rmdir(dir);
    }
}

void RaceRows(const Collector& c, std::vector<Row>& rows) {
    const auto* race = c.Find("BM_RaceLevel", "6");
    if (!race) return;
    const double x = Counter(*race, "x_realtime");
    rows.push_back(
        Goal("headless race, level 6, all bots: game s per wall s", "%.0fx", x, ">= 500x", x >= 500.0));
    const double ownUs = Counter(*race, "own_us");
    rows.push_back(Goal("  race frame outside Bullet's steps (us)", "%.1f", ownUs, "<= 8.0", ownUs <= 8.0));
    const double own = Counter(*race, "own_over_bullet");
    rows.push_back(
        Goal("  game + engine cost / Bullet's steps, same race", "%.2f", own, "<= 1.00", own <= 1.0));
    rows.push_back(Info("  the same, Bullet's ray tests counted as Bullet's", "%.2f",
                        Counter(*race, "own_over_bullet_and_rays")));
    rows.push_back(Info("  frame / Bullet step (us)", "%.1f", Counter(*race, "frame_us")));
    rows.back().measured += Format(" / %.1f", Counter(*race, "bullet_step_us"));
    // Counted at malloc, calloc and realloc for the whole process, Bullet's own included.
    const double window = Counter(*race, "window_allocs_per_frame");
    rows.push_back(Goal("heap allocations per race frame, frames 720-2520, all", "%.4f", window, "<= 0.02",
                        window <= 0.02));
    const double other = Counter(*race, "other_allocs_per_frame");
    rows.push_back(
        Goal("  per race frame, routine starts and break-ups aside", "%.4f", other, "0", other == 0.0));
    rows.push_back(Info("  race frames with such an allocation", "%.2f %%",
                        100.0 * Counter(*race, "frames_allocating")));
    rows.push_back(
        Info("  in frames that started a routine", "%.4f", Counter(*race, "routine_allocs_per_frame")));
    rows.push_back(
        Info("  in frames in which a car broke up", "%.4f", Counter(*race, "breakup_allocs_per_frame")));
    rows.push_back(
        Info("  all allocations per race frame, the whole race", "%.4f", Counter(*race, "allocs_per_frame")));
}

void ScaleRows(const Collector& c, std::vector<Row>& rows) {
    auto row = [&](int bots, int posts) {
        std::string args = "bots:" + std::to_string(bots) + "/posts:" + std::to_string(posts);
        const auto* r = c.Find("BM_FrameScale", args);
        if (!r) return;
        const double s = Seconds(*r);
        const double x = (1.0 / 60.0) / s;
        std::string figure = "frame, " + std::to_string(bots) + " bots, " + std::to_string(posts) + " posts";
        Row out{figure, Format("%.3f ms", 1e3 * s) + Format(" = %.0fx", x), "", -1};
        if (bots == 100 && posts == 1000) {
            out.goal = ">= 20x";
            out.met = x >= 20.0;
        }
        if (bots == 1000 && posts == 1000) {
            out.goal = ">= 5x";
            out.met = x >= 5.0;
        }
        rows.push_back(out);
    };
    for (int bots : {1, 10, 100, 1000}) row(bots, 1000);
    // The cost of a bot should not grow with the number of bots.
    const auto* hundred = c.Find("BM_FrameScale", "bots:100/posts:1000");
    const auto* thousand = c.Find("BM_FrameScale", "bots:1000/posts:1000");
    if (hundred && thousand) {
        const double per100 = Seconds(*hundred) / 100.0, per1000 = Seconds(*thousand) / 1000.0;
        const double ratio = per1000 / per100;
        Row out = Goal("  cost per bot at 1000 bots / at 100", "%.2f", ratio, "0.90-1.10",
                       ratio >= 0.9 && ratio <= 1.1);
        out.measured =
            Format("%.2f us / ", 1e6 * per1000) + Format("%.2f us = ", 1e6 * per100) + out.measured;
        rows.push_back(out);
    }
    for (int posts : {10, 100, 10000}) row(100, posts);
}

void PrintTable(const std::vector<Row>& rows) {
    // The starting widths are the lengths of the headings "figure", "measured" and "goal", so a
    // column is never narrower than its title.
    size_t w0 = 6, w1 = 8, w2 = 4;
    for (const Row& r : rows) {
        w0 = std::max(w0, r.figure.size());
        w1 = std::max(w1, r.measured.size());
        w2 = std::max(w2, r.goal.size());
    }
    std::printf("\n%-*s  %*s  %-*s  %s\n", static_cast<int>(w0), "figure", static_cast<int>(w1), "measured",
                static_cast<int>(w2), "goal", "");
    std::printf("%s\n", std::string(w0 + w1 + w2 + 10, '-').c_str());
    for (const Row& r : rows)
        std::printf("%-*s  %*s  %-*s  %s\n", static_cast<int>(w0), r.figure.c_str(), static_cast<int>(w1),
                    r.measured.c_str(), static_cast<int>(w2), r.goal.c_str(),
                    r.met < 0 ? "" : (r.met ? "met" : "MISSED"));
}

}  // namespace

int main(int argc, char** argv) {
    std::string tether = TETHER_EXE;
    bool runs = true;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--tether=", 9) == 0)
            tether = argv[i] + 9;
        else if (std::strcmp(argv[i], "--no-runs") == 0)
            runs = false;
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    // The game program's runs come first, while this process is still small: a child's
    // peak memory as wait4 reports it starts from its parent's size at the fork.
    std::vector<Row> processRows;
    if (runs) MeasureRuns(tether, processRows);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::vector<Row> rows;
    RaceRows(collector, rows);
    if (const auto* load = collector.Find("BM_LevelLoad", "6"))
        rows.push_back(
            Info("level 6 load in-process: boot to start screen", "%.1f ms", 1e3 * Seconds(*load)));
    rows.insert(rows.end(), processRows.begin(), processRows.end());
    ScaleRows(collector, rows);
    PrintTable(rows);
    return 0;
}
