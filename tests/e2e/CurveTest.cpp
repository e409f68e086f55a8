// tether_curve: the press and release windows of each turn, found by timing one move off
// by whole frames in copies of a race played without bots.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"

using namespace tether::test;

namespace {

// Runs the curve program as a child process and checks the text it prints. Turns parses that text
// into one TurnWindows per matching line, and the tests compare those numbers with each other or
// with Ms, which recomputes a width from its two edges. Edges are signed frame offsets from the
// exact move, while widths are in milliseconds. A pressMs of -1 marks a turn that had a hint pause
// in place of a width.
struct TurnWindows {
    int pressMs = -1, pressEarly = 0, pressLate = 0;
    int releaseMs = -1, releaseEarly = 0, releaseLate = 0;
    bool hinted = false;
};

std::vector<TurnWindows> Turns(const std::string& out) {
    std::vector<TurnWindows> turns;
    const std::regex line(
        R"(turn +\d+ .* press (\d+ ms|hint pause) +\(([-+]\d+)\.\.([-+]\d+)\) +release +(\d+) ms \(([-+]\d+)\.\.([-+]\d+)\))");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // Lines of any other shape are skipped silently, so a changed report format shows up as
        // too few turns; callers therefore check the count before indexing.
        if (!std::regex_search(text, m, line)) continue;
        TurnWindows t;
        t.hinted = m[1] == "hint pause";
        // stoi stops at the space, so "250 ms" gives 250; "hint pause" has no leading digits and
        // would throw, hence the guard.
        if (!t.hinted) t.pressMs = std::stoi(m[1]);
        t.pressEarly = std::stoi(m[2]), t.pressLate = std::stoi(m[3]);
        t.releaseMs = std::stoi(m[4]);
        t.releaseEarly = std::stoi(m[5]), t.releaseLate = std::stoi(m[6]);
        turns.push_back(t);
    }
    return turns;
}

// Both edges count as part of the window, hence the + 1: -3..4 is 8 frames, 133.3 ms, rounded to
// 133.
int Ms(int early, int late) {
    return static_cast<int>(std::lround((late - early + 1) * 1000.0 / 60.0));
}

TEST(Curve, FindsBothWindowsOfEveryTurnAroundTheExactMove) {
    auto run = TetherProcess::RunProgram(TETHER_CURVE_BINARY, {"1", FixtureLevelPath("s_bend")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto turns = Turns(run.out);
    ASSERT_EQ(turns.size(), 2u) << run.out;
    for (const TurnWindows& t : turns) {
        EXPECT_LT(t.pressEarly, 0) << run.out;
        EXPECT_GT(t.pressLate, 0) << run.out;
        EXPECT_LT(t.releaseEarly, 0) << run.out;
        EXPECT_GT(t.releaseLate, 0) << run.out;
        EXPECT_EQ(t.pressMs, Ms(t.pressEarly, t.pressLate)) << run.out;
        EXPECT_EQ(t.releaseMs, Ms(t.releaseEarly, t.releaseLate)) << run.out;
        // Letting go 45° early turns the car back onto the entry: the early edge is there.
        EXPECT_GE(t.releaseEarly, -25) << run.out;
    }
    EXPECT_NE(run.out.find("narrowest level=1 turns=2"), std::string::npos) << run.out;
}

TEST(Curve, ANarrowerRoadNarrowsTheReleaseWindow) {
    TempDir dir;
    auto windowOf = [&](const char* halfWidth) {
        std::string level =
            std::string("[track]\nhalf_width = ") + halfWidth +
            "\npieces = [{ straight = 100 }, { corner = \"right\" }, { straight = 80 },"
            " { corner = \"left\" }, { straight = 80 }]\n[player]\ndistance = 20\nlane = -0.85\n";
        auto run = TetherProcess::RunProgram(TETHER_CURVE_BINARY, {"1", dir.Write(halfWidth, level)});
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this lambda
        // returns an int.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto turns = Turns(run.out);
        // With no turn parsed, -1 fails the checks below whichever width it stands for.
        return turns.empty() ? -1 : turns.front().releaseMs;
    };
    const int wide = windowOf("9"), narrow = windowOf("5.5");
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide);
}

TEST(Curve, ShowsTheHintPauseInsteadOfAPressWindow) {
    auto run = TetherProcess::RunProgram(TETHER_CURVE_BINARY, {"1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto turns = Turns(run.out);
    ASSERT_GE(turns.size(), 2u) << run.out;
    EXPECT_TRUE(turns[0].hinted) << "level 1 pauses before its first corner";
    EXPECT_FALSE(turns[1].hinted);
}

TEST(Curve, RefusesWhatItCannotMeasure) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"7"}, {"1", FixtureLevelPath("broken_short_exit")}}) {
        auto run = TetherProcess::RunProgram(TETHER_CURVE_BINARY, args);
        // back() on an empty vector is undefined, so the case without arguments gets its own
        // label.
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "no arguments" : args.back());
    }
}

}  // namespace
