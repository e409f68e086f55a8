// Pictures of each screen from the real renderer (SDL's offscreen driver): the start
// screen, a drift, the finish dialog of a finished run and the lose dialog of a crashed one.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <memory>
#include <set>

#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"
#include "tests/e2e/Trace.h"

using namespace tether::test;

namespace {

enum class Hue { Yellow, Red, Green };

bool IsHue(const unsigned char* px, Hue hue) {
    const int r = px[0], g = px[1], b = px[2];
    switch (hue) {
        case Hue::Yellow:
            return r > 180 && g > 140 && b < 100;
        case Hue::Red:
            return r > 170 && g < 110 && b < 110;
        case Hue::Green:
            return g > 150 && r < 130 && b < 150;
    }
    return false;
}

const char* NameOf(Hue hue) {
    return hue == Hue::Yellow ? "yellow" : hue == Hue::Red ? "red" : "green";
}

/// A part of the picture that shows a screen for what it is (a title, a button), in
/// pixels of the 540 x 960 window, and how much of it has the expected hue.
struct Probe {
    const char* what;
    int x0, y0, x1, y1;
    Hue hue;
    double least;  ///< share of the area, 0 to 1
    double most = 1.0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> data(
            stbi_load(path.c_str(), &p.width, &p.height, &channels, 3), stbi_image_free);
        if (data) p.rgb.assign(data.get(), data.get() + static_cast<size_t>(p.width) * p.height * 3);
        return p;
    }
    /// Share of the pixels in the rectangle that have `hue`.
    double Share(const Probe& p) const {
        size_t n = 0, hits = 0;
        for (int y = p.y0; y < p.y1 && y < height; ++y)
            for (int x = p.x0; x < p.x1 && x < width; ++x, ++n)
                hits += IsHue(&rgb[(static_cast<size_t>(y) * width + x) * 3], p.hue);
        return n ? static_cast<double>(hits) / n : 0.0;
    }
    size_t Colours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return seen.size();
    }
    /// Standard deviation of the brightness, 0 to 255.
    double Contrast() const {
        double sum = 0, sq = 0;
        size_t n = rgb.size() / 3;
        for (size_t i = 0; i < n; ++i) {
            double y = 0.299 * rgb[3 * i] + 0.587 * rgb[3 * i + 1] + 0.114 * rgb[3 * i + 2];
            sum += y;
            sq += y * y;
        }
        double mean = sum / n;
        return std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
};

struct Shot {
    const char* name;
    std::vector<std::string> args;
    const char* outcome;
    bool slinging;  ///< the player's car swings around a post in the last step
    std::vector<Probe> probes;
};
void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

// Where the screens put their parts (content/scene/Screens.cpp).
const Probe kStartButton{"the green start button", 150, 770, 390, 800, Hue::Green, 0.5};
const Probe kNoStartButton{"no start button", 150, 770, 390, 800, Hue::Green, 0.0, 0.05};
const Probe kDriftPopup{"the yellow drift points", 200, 765, 340, 805, Hue::Yellow, 0.1};
// The finish card is taller than the others: stars, the coins, the breakdown and the best.
const Probe kFinishTitle{"the yellow FINISHED! title", 160, 165, 440, 215, Hue::Yellow, 0.15};
const Probe kNoRedFinishTitle{"no red title", 160, 165, 440, 215, Hue::Red, 0.0, 0.01};
const Probe kFinishStars{"the yellow stars", 160, 235, 440, 305, Hue::Yellow, 0.1};
const Probe kNextButton{"the green next button", 180, 725, 420, 785, Hue::Green, 0.5};
const Probe kNoRedTitle{"no red title", 160, 315, 440, 365, Hue::Red, 0.0, 0.01};
const Probe kLoseTitle{"the red CRASHED! title", 160, 315, 440, 365, Hue::Red, 0.15};
const Probe kNoYellowTitle{"no yellow title", 160, 315, 440, 365, Hue::Yellow, 0.0, 0.01};

class Screenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(Screenshot, ShowsTheScreen) {
    TempDir dir;
    std::vector<std::string> args{"--offscreen",        "--data-dir", dir.Path(),       "--screenshot",
                                  dir.File("shot.png"), "--trace",    dir.File("trace")};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // The test's environment says so too; this keeps a direct run of the program right.
    auto run = TetherProcess::Run(args, {{"SDL_VIDEODRIVER", "offscreen"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), GetParam().outcome) << run.out;
    EXPECT_EQ(run.err.find("no screenshot"), std::string::npos) << run.err;

    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    ASSERT_FALSE(trace.lines.empty());
    EXPECT_EQ(trace.lines.back()["player"]["slinging"].boolean, GetParam().slinging);

    Picture p = Picture::Load(dir.File("shot.png"));
    ASSERT_FALSE(p.rgb.empty()) << "no PNG: " << stbi_failure_reason();
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    EXPECT_GT(p.Colours(), 200u) << "a flat picture";
    EXPECT_GT(p.Contrast(), 15.0) << "a flat picture";
    for (const Probe& probe : GetParam().probes) {
        const double share = p.Share(probe);
        EXPECT_GE(share, probe.least) << probe.what << ": " << NameOf(probe.hue) << " share " << share;
        EXPECT_LE(share, probe.most) << probe.what << ": " << NameOf(probe.hue) << " share " << share;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Screenshot,
    ::testing::Values(Shot{"StartScreen", {"--frames", "5"}, "timeout", false, {kStartButton, kNoRedTitle}},
                      Shot{"Drift",
                           {"--autoplay", "--level-file", FixtureLevelPath("one_corner"), "--frames", "265"},
                           "timeout",
                           true,
                           {kDriftPopup, kNoStartButton}},
                      Shot{"FinishDialog",
                           {"--autoplay", "--level-file", E2eLevelPath("stars_corner"), "--linger", "2"},
                           "finished",
                           false,
                           {kFinishTitle, kNoRedFinishTitle, kFinishStars, kNextButton}},
                      Shot{"LoseDialog",
                           {"--level-file", FixtureLevelPath("wall_ahead")},
                           "crashed",
                           false,
                           {kLoseTitle, kNoYellowTitle, kNoStartButton}}),
    [](const auto& info) { return info.param.name; });

// A screenshot that cannot be written is reported as such (not as a headless run) and the
// run exits non-zero; no empty PNG passes for one.
TEST(ScreenshotWrite, AFullDiskIsReportedAndTheRunExitsNonZero) {
    TempDir dir;
    auto run = TetherProcess::Run(
        {"--offscreen", "--frames", "30", "--data-dir", dir.Path(), "--screenshot", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("could not write the screenshot /dev/full: No space left on device"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("draws nothing"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("could not write"), run.err.rfind("could not write")) << "reported twice:\n"
                                                                                 << run.err;
}

TEST(ScreenshotWrite, AnOffscreenRunWritesAWholePng) {
    TempDir dir;
    auto run = TetherProcess::Run(
        {"--offscreen", "--frames", "30", "--data-dir", dir.Path(), "--screenshot", dir.File("shot.png")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Picture picture = Picture::Load(dir.File("shot.png"));
    EXPECT_GT(picture.width, 0);
    EXPECT_GT(picture.height, 0);
}

}  // namespace
