#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// What the command line asks for. See README.md for every option.
struct Options {
    bool headless = false;
    bool offscreen = false;
    std::optional<int> level;  ///< --level N (1-6)
    std::string levelFile;     ///< --level-file FILE
    bool autoplay = false;
    int playLevels = 0;               ///< --play-levels K (0: off)
    std::optional<uint64_t> seed;     ///< --seed S
    std::optional<long long> frames;  ///< --frames N
    std::string dataDir;              ///< --data-dir DIR
    std::string tracePath;            ///< --trace FILE
    std::string inputPath;            ///< --input FILE
    std::string screenshotPath;       ///< --screenshot FILE
    double linger = 0.0;              ///< --linger S (0-60): game seconds after the end
    int autoplayJitter = 0;           ///< --autoplay-jitter MS (0-1000): human timing for --autoplay
    std::optional<int> daily;         ///< --daily YYYYMMDD: play that day's track
    std::optional<int> printDaily;    ///< --print-daily YYYYMMDD: write that day's level file and stop
    std::string recordAudioPath;      ///< --record-audio FILE (headless or offscreen runs)

    /// Runs without a real window: headless or offscreen, both on a fixed frame time.
    bool FixedFrameTime() const { return headless || offscreen; }
};

/// Bounds of the counted options.
inline constexpr uint64_t MAX_PLAY_LEVELS = 100000;
inline constexpr uint64_t MAX_FRAMES = 1000000000000;

/// Parses argv. Returns the exit code to stop with (0 after --help or --version, 2 for
/// bad arguments, with the message already printed), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
