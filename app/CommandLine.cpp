#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/OptionChecks.h"
#include "content/level/DailyTrack.h"
#include "content/level/LevelRules.h"
#include "content/run/ScriptedInput.h"

namespace app {

namespace {
// A calendar day written YYYYMMDD.
const CLI::Validator kDate(
    [](std::string& text) -> std::string {
        const bool digits = text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || !content::DailyTrack::IsDate(std::stoi(text)))
            return "'" + text + "' is not a date written YYYYMMDD (years 2000 to 2999)";
        return {};
    },
    "YYYYMMDD");
}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    CLI::App cli{
        "Tether: a one-touch racing game. Hold the left or right half of the screen to hook a post and "
        "swing."};
    cli.set_version_flag("--version", std::string("tether ") + TETHER_VERSION);
    cli.add_flag("--headless", o.headless, "No window, no GPU, no sound card, fixed frame time");
    cli.add_flag("--offscreen", o.offscreen, "The real renderer without a window, fixed frame time");
    int level = 0;
    auto* levelOpt =
        cli.add_option("--level", level,
                       "Play level N: it stands in for the saved level until the first save writes one")
            ->check(OptionChecks::Whole(1, 6));
    cli.add_option("--level-file", o.levelFile,
                   "Build that file as the scene of the level played (--level, default 1); the real save is "
                   "touched only "
                   "when --data-dir is given")
        ->check(OptionChecks::Input(content::LevelRules::Limits::MAX_FILE_BYTES));
    cli.add_flag("--autoplay", o.autoplay, "The built-in driver holds and releases the zones");
    cli.add_option("--play-levels", o.playLevels,
                   "Press continue after each finish, restart after each crash, until K levels are finished")
        ->check(OptionChecks::Whole(1, MAX_PLAY_LEVELS));
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Random seed (default: time in play, 1 otherwise)")
                        ->check(OptionChecks::Whole(0, UINT64_MAX));
    long long frames = 0;
    auto* framesOpt =
        cli.add_option("--frames", frames, "Stop after N frames")->check(OptionChecks::Whole(1, MAX_FRAMES));
    cli.add_option("--data-dir", o.dataDir, "Where the saved settings live")->check(OptionChecks::Dir());
    cli.add_option("--trace", o.tracePath, "One JSON object per physics step")->check(OptionChecks::Output());
    cli.add_option("--input", o.inputPath,
                   "Scripted presses: lines \"FRAME press|release left|right\", FRAME counted from the press "
                   "of the start "
                   "button")
        ->check(OptionChecks::Input(content::MAX_SCRIPT_BYTES));
    cli.add_option("--screenshot", o.screenshotPath, "Write a PNG of the last frame drawn")
        ->check(OptionChecks::Output());
    cli.add_option(
           "--linger", o.linger,
           "Go on for S game seconds (0-60) after the run would end, to show, trace or record the aftermath")
        ->check(OptionChecks::Decimal(0.0, 60.0));
    auto* jitterOpt =
        cli.add_option("--autoplay-jitter", o.autoplayJitter,
                       "With --autoplay: each press and release moves by its own random offset in "
                       "[-MS, +MS] ms (0-1000), drawn from the seed")
            ->check(OptionChecks::Whole(0, 1000));
    int daily = 0, printDaily = 0;
    auto* dailyOpt = cli.add_option("--daily", daily,
                                    "Play the daily track of that day (YYYYMMDD) instead of the saved level")
                         ->check(kDate);
    auto* printDailyOpt =
        cli.add_option(
               "--print-daily", printDaily,
               "Write the daily track of that day (YYYYMMDD) as a level file to standard output, and stop")
            ->check(kDate);
    cli.add_option("--record-audio", o.recordAudioPath,
                   "Write the game's mixed sound as a stereo WAV (44.1 kHz, 16-bit), in step with the fixed "
                   "frame time "
                   "of --headless or --offscreen")
        ->check(OptionChecks::Output());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (o.headless && o.offscreen) {
        std::fprintf(stderr, "tether: --headless and --offscreen exclude each other\n");
        return 2;
    }
    if (*jitterOpt && !o.autoplay) {
        std::fprintf(stderr, "tether: --autoplay-jitter needs --autoplay\n");
        return 2;
    }
    if (*dailyOpt && (*levelOpt || !o.levelFile.empty())) {
        std::fprintf(stderr, "tether: --daily plays its own track; it excludes --level and --level-file\n");
        return 2;
    }
    if (*printDailyOpt && argc != 3) {
        std::fprintf(stderr, "tether: --print-daily stands alone\n");
        return 2;
    }
    if (*dailyOpt) o.daily = daily;
    if (*printDailyOpt) o.printDaily = printDaily;
    if (!o.recordAudioPath.empty() && !o.FixedFrameTime()) {
        std::fprintf(stderr, "tether: --record-audio needs --headless or --offscreen\n");
        return 2;
    }
    if (*levelOpt) o.level = level;
    if (*seedOpt) o.seed = seed;
    if (*framesOpt) o.frames = frames;
    return std::nullopt;
}

}  // namespace app
