// Whole runs of the executable on the shipped levels and on level files: the built-in
// driver finishes every track with good drifts only, while the bots race; with no input
// at all the car drives into the first wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/scene/GameScenes.h"
#include "engine/platform/SettingsStore.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"
#include "tests/e2e/Trace.h"

using namespace tether::test;

namespace {

// Gives the number of drifts a clean run should show: ExpectOnlyGoodDrifts compares it with the
// earnDriftPoints count, so each piece that content::IsTurn accepts must yield exactly one good
// drift.
int TurnsOf(const content::LevelDesc& desc) {
    return static_cast<int>(std::count_if(desc.pieces.begin(), desc.pieces.end(),
                                          [](const auto& p) { return content::IsTurn(p.kind); }));
}

// Drops the LoadError and keeps only the fact that loading failed. FinishingFixtures relies on
// this to pass over files that do not load; a test that needs the level must check the optional
// itself.
std::optional<content::LevelDesc> LoadFixture(const std::string& path) {
    auto result = content::LoadLevelFile(path);
    if (std::holds_alternative<content::LoadError>(result)) return std::nullopt;
    return std::get<content::LevelDesc>(std::move(result));
}

/// A good drift raises earnDriftPoints then gainSpeed; a poor one raises ungainSpeed.
void ExpectOnlyGoodDrifts(const Trace& trace, int turns) {
    // The events are needed as one flat list in order, because the check below looks at neighbours
    // and not only at totals.
    std::vector<std::string> events = trace.Events();
    EXPECT_EQ(trace.Count("ungainSpeed"), 0) << "a poor drift";
    // The count must match exactly, so a turn taken without a good drift fails, and so does a turn
    // that pays twice.
    EXPECT_EQ(trace.Count("earnDriftPoints"), turns) << "one good drift per turn";
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] != "earnDriftPoints") continue;
        // The bound is tested first, so an earnDriftPoints at the very end fails the check instead
        // of reading past the list. With the events earnDriftPoints, gainSpeed, earnDriftPoints,
        // index 0 passes and index 2 fails, as 3 < 3 is false.
        EXPECT_TRUE(i + 1 < events.size() && events[i + 1] == "gainSpeed") << "event " << i;
    }
}

// --- the shipped levels ------------------------------------------------------------

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, AutopilotFinishesWithGoodDriftsWhileTheBotsRace) {
    const int level = GetParam();
    content::LevelSet levels;
    std::string error;
    ASSERT_TRUE(content::LoadShippedLevels(levels, error)) << error;
    // Levels are numbered from 1 and the vector from 0, so level 1 is index 0. Using at() makes a
    // set with too few levels throw rather than read out of range.
    const content::LevelDesc& desc = *levels.levels.at(static_cast<size_t>(level - 1));

    TempDir dir;
    auto run =
        TetherProcess::Run({"--headless", "--autoplay", "--seed", "1", "--level", std::to_string(level),
                            "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    // A failed run ends the test here and prints its error output, since the checks on the trace
    // would say nothing useful after it.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), std::to_string(level)) << run.out;

    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    ExpectOnlyGoodDrifts(trace, TurnsOf(desc));
    // The two bot checks below need at least one bot in the level. Without this, a level with none
    // would fail them with a misleading message.
    ASSERT_FALSE(desc.bots.empty());
    EXPECT_GT(trace.StepsWithABotSlinging(), 0) << "no bot ever slung around a post";
    EXPECT_GT(trace.LongestBotTravel(), 100.0) << "no bot drove on";
}

// Range leaves out its end, so this makes levels 1 to 6. Another shipped level needs a higher end
// here, and the cycle test below also counts on 6 being the last.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// --- the test tracks -----------------------------------------------------------------

/// Every fixture that loads and has a finish line, by name.
std::vector<std::string> FinishingFixtures() {
    std::vector<std::string> names;
    // Files that fail to load or have no finish are skipped silently, so a fixture that breaks
    // simply vanishes from the suite. The IncludeEveryKindOfTurnAndAHint test catches that for the
    // names it lists.
    for (const auto& entry : std::filesystem::directory_iterator(TETHER_FIXTURES_DIR)) {
        if (entry.path().extension() != ".toml") continue;
        auto desc = LoadFixture(entry.path().string());
        if (desc && desc->HasFinish()) names.push_back(entry.path().stem().string());
    }
    // A directory iterator gives no particular order; sorting keeps the order of the tests the
    // same from one machine to another.
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is a file name without its extension, as FinishingFixtures collects it;
// FixtureLevelPath puts the extension back.
class FinishingFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(FinishingFixture, AutopilotFinishesWithGoodDriftsOnly) {
    auto desc = LoadFixture(FixtureLevelPath(GetParam()));
    ASSERT_TRUE(desc);
    TempDir dir;
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--level-file", FixtureLevelPath(GetParam()),
                                   "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    // A level given by file is reported as level 1, whatever its name.
    EXPECT_EQ(run.Summary("level"), "1") << run.out;
    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    ExpectOnlyGoodDrifts(trace, TurnsOf(*desc));
}

// Keeps the parameterised suite from shrinking unnoticed: these four tracks must survive the
// filter in FinishingFixtures. More fixtures may be present without failing it.
TEST(FinishingFixtures, IncludeEveryKindOfTurnAndAHint) {
    auto names = FinishingFixtures();
    for (const char* expected : {"one_corner", "s_bend", "u_turn", "push_hint"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

// The directory is read when GoogleTest registers the tests, before any of them runs. The file
// name becomes part of the test name, so a fixture may use only letters, digits and underscores in
// it.
INSTANTIATE_TEST_SUITE_P(Fixtures, FinishingFixture, ::testing::ValuesIn(FinishingFixtures()),
                         [](const auto& info) { return info.param; });

// --- no input ------------------------------------------------------------------------

class NoInput : public ::testing::TestWithParam<std::string> {};

// Leaves out --autoplay, so nothing presses for the car, and the full event list must hold the
// lose dialog and nothing else: one drift or hint event would fail it too.
TEST_P(NoInput, CrashesIntoTheFirstWall) {
    TempDir dir;
    auto run = TetherProcess::Run({"--headless", "--level-file", FixtureLevelPath(GetParam()), "--data-dir",
                                   dir.Path(), "--trace", dir.File("trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "crashed") << run.out;
    EXPECT_EQ(run.Summary("coins"), "0");

    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    ASSERT_FALSE(trace.lines.empty());
    EXPECT_EQ(trace.Events(), std::vector<std::string>{"showLoseDialog"});
    const JsonValue& last = trace.lines.back();
    EXPECT_FALSE(last["playing"].boolean);
    EXPECT_FALSE(last["player"]["alive"].boolean);
    // It drove straight into the wall: never a hook, and still on its starting heading.
    const JsonValue* firstYaw = nullptr;
    // Checks each step in which the car is alive against the first such step. Steps without a
    // player, or after the wreck, are skipped because their heading proves nothing about the
    // drive.
    for (const JsonValue& line : trace.lines) {
        const JsonValue& player = line["player"];
        if (player.IsNull() || !player["alive"].boolean) continue;
        // Points into trace.lines, which stays unchanged during the loop, so the pointer remains
        // valid.
        if (!firstYaw) firstYaw = &player["yaw"];
        ASSERT_FALSE(player["slinging"].boolean) << "step " << line["step"].number;
        // With a first yaw of 90, a later 90.4 passes and 90.6 fails. The assert stops at the
        // first bad step instead of reporting each one after it.
        ASSERT_NEAR(player["yaw"].number, firstYaw->number, 0.5) << "step " << line["step"].number;
    }
    // At the 50 steps a second that the Linger test below counts on, this asks for more than one
    // second of driving.
    EXPECT_GT(trace.lines.size(), 50u) << "crashed before it drove";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NoInput, ::testing::Values("one_corner", "s_bend", "wall_ahead"),
                         [](const auto& info) { return info.param; });

TEST(Linger, TheRunGoesOnAfterTheCrashForTheSecondsAsked) {
    TempDir dir;
    // The two runs differ only in --linger and in the trace file name, so the extra lines can be
    // put down to lingering. They share a data directory, hence the separate names.
    auto plain = TetherProcess::Run({"--headless", "--level-file", FixtureLevelPath("wall_ahead"),
                                     "--data-dir", dir.Path(), "--trace", dir.File("plain")});
    auto lingered =
        TetherProcess::Run({"--headless", "--level-file", FixtureLevelPath("wall_ahead"), "--data-dir",
                            dir.Path(), "--trace", dir.File("lingered"), "--linger", "2"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(lingered.exitCode, 0) << lingered.err;
    EXPECT_EQ(lingered.Outcome(), "crashed") << lingered.out;
    // Two seconds more are 100 physics steps after the lose dialog, with the car still wrecked.
    Trace a = Trace::Load(dir.File("plain"));
    Trace b = Trace::Load(dir.File("lingered"));
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    // The sizes are unsigned, so they become doubles before the subtraction; a shorter second
    // trace would otherwise wrap to a huge number. Traces of 180 and 280 lines differ by 100 and
    // pass, as does anything from 98 to 102.
    EXPECT_NEAR(static_cast<double>(b.lines.size()) - static_cast<double>(a.lines.size()), 100.0, 2.0);
    EXPECT_EQ(b.Count("showLoseDialog"), 1);
    EXPECT_FALSE(b.lines.back()["player"]["alive"].boolean);
}

// --- several levels in one run --------------------------------------------------------

/// The coins shown by each finish dialog: the last count of each stretch of the trace in
/// which the race was finished.
int CoinsOfAllFinishes(const Trace& trace) {
    int sum = 0;
    // Finished flags 0, 1, 1, 0, 1 with coins 5, 10, 12, 0, 7 end a stretch at indexes 2 and 4,
    // giving 12 + 7 = 19. The 10 is left out because the next line is still finished.
    for (size_t i = 0; i < trace.lines.size(); ++i) {
        const bool finished = trace.lines[i]["finished"].boolean;
        const bool endsHere = i + 1 == trace.lines.size() || !trace.lines[i + 1]["finished"].boolean;
        if (finished && endsHere) sum += static_cast<int>(trace.lines[i]["coins"].number);
    }
    return sum;
}

// Starting at level 3 and playing four levels covers 3, 4, 5 and 6, so the summary ends on level 6
// and the saved level has to wrap round to 1.
TEST(PlayLevels, ContinuesAfterEachFinishThroughTheEndOfTheCycle) {
    TempDir dir;
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--level", "3", "--play-levels", "4",
                                   "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), "6") << run.out;
    EXPECT_EQ(run.Summary("levels"), "4") << run.out;
    EXPECT_EQ(run.Summary("crashes"), "0") << run.out;

    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    EXPECT_EQ(trace.Count("ungainSpeed"), 0);
    int bad = 0;
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), &bad);
    EXPECT_EQ(saved["CurrentLevel"], 1) << "level 6 leads back to level 1";
    // Finishes showing 12 and 7 coins, for instance, must leave 119 saved.
    EXPECT_EQ(saved["Money"], 100 + CoinsOfAllFinishes(trace)) << "every finish banks its coins";
}

TEST(PlayLevels, RestartsAfterEachCrashKeepingTheCoins) {
    TempDir dir;
    auto run =
        TetherProcess::Run({"--headless", "--autoplay", "--level-file", E2eLevelPath("drift_then_wall"),
                            "--play-levels", "1", "--data-dir", dir.Path(), "--trace", dir.File("trace")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The track has no finish: the run ends after 300 s of game time on the level.
    EXPECT_EQ(run.Outcome(), "timeout") << run.out;
    EXPECT_EQ(run.Summary("levels"), "0") << run.out;
    const int crashes = std::stoi(run.Summary("crashes"));
    EXPECT_GT(crashes, 10) << run.out;

    Trace trace = Trace::Load(dir.File("trace"));
    ASSERT_EQ(trace.error, "");
    EXPECT_EQ(trace.Count("showLoseDialog"), crashes);
    int firstAttempt = 0;
    // Takes the coins from the first line that carries a lose dialog, which is what a single
    // attempt earns. If there is no such line, firstAttempt stays 0 and the assert below stops the
    // test.
    for (const JsonValue& line : trace.lines) {
        const auto& events = line["events"].items;
        if (std::any_of(events.begin(), events.end(),
                        [](const JsonValue& e) { return e.text == "showLoseDialog"; })) {
            firstAttempt = static_cast<int>(line["coins"].number);
            break;
        }
    }
    // Also keeps the last coin check meaningful: with 0 here, the product would be 0 and a total
    // of 0 would pass. With 5 coins and 12 crashes the run must end with at least 60.
    ASSERT_GT(firstAttempt, 0) << "the drift before the wall earned nothing";
    // The lose dialog's restart keeps the coins: each attempt adds its drift to them.
    EXPECT_GE(std::stoi(run.Summary("coins")), crashes * firstAttempt) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("settings"))) << "a crash saved progress";
}

}  // namespace
