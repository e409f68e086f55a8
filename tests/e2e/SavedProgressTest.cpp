// The saved progress seen from outside: what a finished level leaves in the settings
// file, and which runs leave the player's real save alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/SettingsStore.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"

using namespace tether::test;

namespace {

// Reads the save with the game's own parser, so the tests below compare parsed values and not
// text. A bad line fails the calling test through EXPECT, which lets it carry on with the values
// that did parse.
std::map<std::string, int32_t> SavedIn(const std::string& dir) {
    int bad = 0;
    auto values = engine::SettingsStore::Parse(ReadText(engine::SettingsStore::PathInDir(dir)), &bad);
    EXPECT_EQ(bad, 0);
    return values;
}

// One case: the level to play and the CurrentLevel the save must hold afterwards.
struct Finish {
    int level;
    int nextLevel;
};
void PrintTo(const Finish& f, std::ostream* os) {
    *os << "level " << f.level << " then " << f.nextLevel;
}

class FinishedLevel : public ::testing::TestWithParam<Finish> {};

// Plays one level in a separate process and then reads what it left on disk. The data directory
// starts without a save, which is why the money is counted from the default of 100.
TEST_P(FinishedLevel, SavesTheNextLevelAndTheCoins) {
    TempDir dir;
    auto run = TetherProcess::Run(
        {"--headless", "--autoplay", "--level", std::to_string(GetParam().level), "--data-dir", dir.Path()});
    // Both checks must stop the test here: std::stoi below throws if the summary holds no number.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Outcome(), "finished") << run.out;
    const int coins = std::stoi(run.Summary("coins"));
    EXPECT_GT(coins, 0);

    auto saved = SavedIn(dir.Path());
    // Comparing the whole map also catches a missing or an extra key. Level 6 finished with 40
    // coins must leave exactly Best_6=40, CurrentLevel=1, Money=140, Sound=1 and Vibro=1.
    EXPECT_EQ(saved, (std::map<std::string, int32_t>{{"Best_" + std::to_string(GetParam().level), coins},
                                                     {"CurrentLevel", GetParam().nextLevel},
                                                     {"Money", 100 + coins},
                                                     {"Sound", 1},
                                                     {"Vibro", 1}}));
}

// Level 3 is the plain step to the next level; level 6 is the wrap back to level 1.
INSTANTIATE_TEST_SUITE_P(Levels, FinishedLevel, ::testing::Values(Finish{3, 4}, Finish{6, 1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(SavedProgress, ALevelFileIsPlayedWhateverLevelIsSaved) {
    TempDir dir;
    // The saved level must differ from the one the run reports, or the test could not tell them
    // apart. The run counts as level 1, so the save moves to 2; going by the saved 3 it would be
    // 4.
    dir.Write("settings", "CurrentLevel=3\nMoney=500\n");
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--level-file", FixtureLevelPath("one_corner"),
                                   "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), "1") << run.out;
    auto saved = SavedIn(dir.Path());
    EXPECT_EQ(saved["CurrentLevel"], 2);
    EXPECT_EQ(saved["Money"], 500 + std::stoi(run.Summary("coins")));
}

// --- the real save -------------------------------------------------------------------

struct HomeRun {
    const char* name;
    std::vector<std::string> args;
    bool savesAtHome;
};
void PrintTo(const HomeRun& r, std::ostream* os) {
    *os << r.name;
}

class RealSave : public ::testing::TestWithParam<HomeRun> {};

TEST_P(RealSave, IsWrittenOnlyWhenTheShippedLevelsArePlayed) {
    TempDir home;
    // The data directory lies inside the temporary home, so the one recursive search below finds a
    // save written under either variable.
    const std::string xdg = home.File("data");
    std::filesystem::create_directories(xdg);
    std::vector<std::string> args{"--headless", "--autoplay"};
    // No --data-dir is passed here, unlike in the tests above: the program has to choose the place
    // of its save itself.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto run = TetherProcess::Run(args, {{"HOME", home.Path()}, {"XDG_DATA_HOME", xdg}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Outcome(), "finished") << run.out;

    std::vector<std::string> files;
    // Directories don't count, so a run may create an empty one and still pass as having saved
    // nothing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    if (GetParam().savesAtHome) {
        EXPECT_EQ(files, std::vector<std::string>{xdg + "/tether/settings"});
    } else {
        EXPECT_EQ(files, std::vector<std::string>{});
    }
}

// The middle case gives a level number together with a level file: the number alone must not make
// the run count as a shipped level.
INSTANTIATE_TEST_SUITE_P(
    Runs, RealSave,
    ::testing::Values(
        HomeRun{"LevelFile", {"--level-file", FixtureLevelPath("one_corner")}, false},
        HomeRun{"LevelFileAsLevel4", {"--level", "4", "--level-file", FixtureLevelPath("one_corner")}, false},
        HomeRun{"ShippedLevel", {"--level", "1"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
