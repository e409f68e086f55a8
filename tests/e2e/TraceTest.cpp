// The flight recorder: one line per physics step with every field, the hub's event
// names, and the same bytes whenever the same run is played again.
#include <gtest/gtest.h>

#include <set>

#include "game/core/EventManager.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"
#include "tests/e2e/Trace.h"

using namespace tether::test;

namespace {

/// A right-hand drift around the post of one_corner, pressed and released by frame.
constexpr const char* kCornerScript =
    "# hook the post, swing, let go on the exit\n200 press right\n280 release right\n";

// One way to play the game: the arguments that choose the level and driver, and optionally the
// input script. `TraceOf` adds the arguments common to all runs.
struct Replay {
    const char* name;
    std::vector<std::string> args;
    const char* script;  ///< null: no --input
};
// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const Replay& r, std::ostream* os) {
    *os << r.name;
}

/// Runs `replay` in a fresh data dir and returns the trace's bytes; fails on a bad run.
std::string TraceOf(const Replay& replay, std::string* outcome = nullptr) {
    // Lives until the trace has been read into the returned string; the directory and the trace
    // file vanish on return.
    TempDir dir;
    std::vector<std::string> args = replay.args;
    args.insert(args.end(), {"--headless", "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    if (replay.script) args.insert(args.end(), {"--input", dir.Write("input", replay.script)});
    auto run = TetherProcess::Run(args);
    // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
    // here and the function goes on. The caller may then get an empty string.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (outcome) *outcome = run.Outcome();
    return ReadText(dir.File("trace"));
}

class SameRunTwice : public ::testing::TestWithParam<Replay> {};

// Both runs use different directories, so the comparison also fails if a path finds its way into
// the trace.
TEST_P(SameRunTwice, GivesByteIdenticalTraces) {
    std::string outcome;
    std::string first = TraceOf(GetParam(), &outcome);
    std::string second = TraceOf(GetParam());
    // Two missing traces would compare equal, so an empty one has to stop the test first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(outcome, "finished");
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both traces.
    EXPECT_TRUE(first == second) << "the traces differ";
    EXPECT_NE(first.find("earnDriftPoints"), std::string::npos) << "the run made no drift";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SameRunTwice,
    ::testing::Values(
        Replay{"ScriptedDrift", {"--level-file", FixtureLevelPath("one_corner")}, kCornerScript},
        Replay{"AutopilotWithBots", {"--level", "3", "--autoplay", "--seed", "1"}, nullptr}),
    [](const auto& info) { return info.param.name; });

/// Pile-ups: cars breaking up against a closed wall close together, the wrecks left to
/// settle for a few seconds: every wheel and body of a wreck joins the physics world as a
/// body of its own during play, and the run still comes out the same bytes.
class BreakUpsTwice : public ::testing::TestWithParam<const char*> {};

TEST_P(BreakUpsTwice, GiveByteIdenticalTraces) {
    const Replay replay{
        GetParam(),
        {"--level-file", E2eLevelPath(GetParam()), "--autoplay", "--seed", "1", "--linger", "6"},
        nullptr};
    std::string outcome;
    std::string first = TraceOf(replay, &outcome);
    std::string second = TraceOf(replay);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(outcome, "crashed");
    EXPECT_TRUE(first == second) << "the traces differ";
    // More than the player's car broke up: the last line lists several dead cars.
    const std::string last = first.substr(first.rfind("{\"step\""));
    size_t dead = 0;
    for (size_t at = last.find("\"alive\":false"); at != std::string::npos;
         at = last.find("\"alive\":false", at + 1))
        ++dead;
    EXPECT_GE(dead, 3u) << last;
}

INSTANTIATE_TEST_SUITE_P(Levels, BreakUpsTwice, ::testing::Values("pileup", "wreck_corners"));

// Everything but the seed is equal, so a difference in the bytes can only come from it. This is
// the counterpart of the test above: identical traces mean little if the seed has no effect.
TEST(Trace, SeedChangesTheBots) {
    std::string one = TraceOf({"seed1", {"--level", "3", "--autoplay", "--seed", "1"}, nullptr});
    std::string two = TraceOf({"seed2", {"--level", "3", "--autoplay", "--seed", "2"}, nullptr});
    ASSERT_FALSE(one.empty());
    EXPECT_FALSE(one == two);
}

// --- human timing --------------------------------------------------------------------

TEST(Jitter, ZeroLeavesTheRunAsItWasAndTheSeedRepeatsAnOffsetRun) {
    const std::vector<std::string> base{"--level", "1", "--autoplay", "--seed", "3"};
    auto with = [&](const char* ms) {
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--autoplay-jitter", ms});
        return args;
    };
    std::string exact = TraceOf({"exact", base, nullptr});
    std::string zero = TraceOf({"zero", with("0"), nullptr});
    std::string offset = TraceOf({"offset", with("300"), nullptr});
    std::string again = TraceOf({"again", with("300"), nullptr});
    ASSERT_FALSE(exact.empty());
    EXPECT_TRUE(exact == zero) << "a jitter of 0 changed the run";
    EXPECT_FALSE(exact == offset) << "a jitter of 300 ms moved nothing";
    EXPECT_TRUE(offset == again) << "the same seed gave other offsets";
}

TEST(Jitter, RefusesWhatIsNotAPlainDecimalInRange) {
    for (const char* bad : {"0x10", "1e2", "+5", "5.0", "-5", "1001", "", "fast"}) {
        auto run =
            TetherProcess::Run({"--headless", "--autoplay", "--frames", "1", "--autoplay-jitter", bad});
        EXPECT_EQ(run.exitCode, 2) << "'" << bad << "'";
        EXPECT_NE(run.err.find("--autoplay-jitter"), std::string::npos) << run.err;
    }
    auto alone = TetherProcess::Run({"--headless", "--frames", "1", "--autoplay-jitter", "100"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.err.find("--autoplay"), std::string::npos) << alone.err;
}

// --- the shape of a line --------------------------------------------------------------

std::vector<std::string> Keys(const JsonValue& object) {
    // Kept as a vector, so comparing with an expected list checks the order of the fields as well
    // as their names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.members) keys.push_back(k);
    return keys;
}

// A failed ASSERT leaves only this helper, not the calling test. The size is checked before the
// coordinates, and yaw must lie in the half-open range from 0 to 360: 0 passes, 360 does not.
void ExpectPose(const JsonValue& car, const std::string& where) {
    ASSERT_TRUE(car["pos"].IsArray()) << where;
    ASSERT_EQ(car["pos"].items.size(), 3u) << where;
    for (const JsonValue& c : car["pos"].items) EXPECT_TRUE(c.IsNumber()) << where;
    ASSERT_TRUE(car["yaw"].IsNumber()) << where;
    EXPECT_GE(car["yaw"].number, 0.0) << where;
    EXPECT_LT(car["yaw"].number, 360.0) << where;
    EXPECT_TRUE(car["speed"].IsNumber()) << where;
    EXPECT_GE(car["speed"].number, 0.0) << where;
}

TEST(Trace, HasOneLineWithEveryFieldPerPhysicsStep) {
    TempDir dir;
    auto run = TetherProcess::Run(
        {"--headless", "--autoplay", "--level", "1", "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Outcome(), "finished") << run.out;
    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    // More than 100 steps is over two seconds of play. It also keeps the unsigned `size() - 20`
    // further down from wrapping around.
    ASSERT_GT(trace.lines.size(), 100u);

    // Built from the enum itself, so a newly added event is accepted without a change here.
    std::set<std::string> hubNames;
    for (int e = 0; e < game::EventManager::kEventCount; ++e)
        hubNames.insert(game::EventManager::Name(static_cast<game::EventManager::Event>(e)));

    const std::vector<std::string> lineKeys{"step",  "time",  "playing", "finished", "hint",
                                            "coins", "bonus", "events",  "player",   "bots"};
    const std::vector<std::string> playerKeys{"pos", "yaw", "speed", "currentSpeed", "slinging", "alive"};
    // Bots differ from the player: they have `pushed` and no `currentSpeed`.
    const std::vector<std::string> botKeys{"pos", "yaw", "speed", "slinging", "alive", "pushed"};
    size_t withPlayer = 0, withBots = 0;
    for (size_t i = 0; i < trace.lines.size(); ++i) {
        const JsonValue& l = trace.lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        ASSERT_EQ(Keys(l), lineKeys) << where;
        // Steps count from 1, so index 0 must hold step 1, and a skipped or repeated step shows at
        // once.
        ASSERT_EQ(l["step"].number, static_cast<double>(i + 1)) << where;
        // Step 50 is due at 1.00 s and may read 0.9949 to 1.0051. The margin is about a quarter of
        // a step, too small to hide a time that is one step off.
        ASSERT_NEAR(l["time"].number, (i + 1) * 0.02, 0.0051) << where;
        for (const char* flag : {"playing", "finished", "hint"})
            ASSERT_TRUE(l[flag].IsBool()) << where << " " << flag;
        ASSERT_TRUE(l["coins"].IsNumber()) << where;
        ASSERT_TRUE(l["bonus"].IsNumber()) << where;
        ASSERT_TRUE(l["events"].IsArray()) << where;
        for (const JsonValue& e : l["events"].items) {
            ASSERT_TRUE(e.IsString()) << where;
            EXPECT_EQ(hubNames.count(e.text), 1u) << where << ": " << e.text;
        }
        const JsonValue& player = l["player"];
        // The player is null while no car exists; such lines are allowed here and limited by the
        // count after the loop.
        if (!player.IsNull()) {
            ++withPlayer;
            ASSERT_EQ(Keys(player), playerKeys) << where;
            ExpectPose(player, where);
            EXPECT_TRUE(player["currentSpeed"].IsNumber()) << where;
            EXPECT_TRUE(player["slinging"].IsBool()) << where;
            EXPECT_TRUE(player["alive"].IsBool()) << where;
        }
        ASSERT_TRUE(l["bots"].IsArray()) << where;
        // Adds one per line that has bots, however many there are.
        withBots += !l["bots"].items.empty();
        for (const JsonValue& bot : l["bots"].items) {
            ASSERT_EQ(Keys(bot), botKeys) << where;
            ExpectPose(bot, where);
            for (const char* flag : {"slinging", "alive", "pushed"}) EXPECT_TRUE(bot[flag].IsBool()) << where;
        }
    }
    // The cars are there for the whole level, after the few steps of Boot and the load.
    EXPECT_GT(withPlayer, trace.lines.size() - 20);
    EXPECT_GT(withBots, trace.lines.size() - 20);

    // One line per step of the whole run: the game seconds of the summary, in steps.
    const double seconds = std::stod(run.Summary("time"));
    // The margin of 0.1 s is five steps.
    EXPECT_NEAR(static_cast<double>(trace.lines.size()) * 0.02, seconds, 0.1);
    // The last line tells the summary's coins.
    EXPECT_EQ(std::to_string(static_cast<int>(trace.lines.back()["coins"].number)), run.Summary("coins"));
}

}  // namespace
