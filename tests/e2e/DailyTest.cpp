// The daily track end to end: the file of a date printed the same every time, a headless
// run of it that banks its coins and leaves the level cycle alone, its best kept per date,
// bad dates refused, and the start screen's DAILY button that proves the track in child
// processes before it loads it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/level/DailyTrack.h"
#include "content/scene/DailyLauncher.h"
#include "content/scene/DailyScreen.h"
#include "content/scene/GameScenes.h"
#include "content/scene/Screens.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"

using namespace tether::test;

namespace {

using content::Screens;

TEST(DailyTrack, PrintsTheSameProvenFileForADate) {
    auto first = TetherProcess::Run({"--print-daily", "20270103"});
    auto again = TetherProcess::Run({"--print-daily", "20270103"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out.find("[track]"), std::string::npos);
    EXPECT_NE(first.err.find("proven"), std::string::npos) << first.err;
    // The neighbouring date must print something else; without this, a program that ignored its
    // date argument would pass the comparison above.
    EXPECT_NE(first.out, TetherProcess::Run({"--print-daily", "20270104"}).out);
}

// The rows play the same date and differ in the saved best alone: none, 99999 from the day before,
// 99999 from the day itself. The saved date decides whether the old best counts.
TEST(DailyTrack, APlayBanksItsCoinsAndLeavesTheLevelCycleAlone) {
    struct Case {
        const char* name;
        const char* settings;
        bool keepsOldBest;
    } cases[] = {
        {"first of the day", "CurrentLevel=3\nMoney=200\n", false},
        {"a best of another day is reset", "CurrentLevel=3\nMoney=200\nDailyBest=99999\nDailyDate=20270102\n",
         false},
        {"a better best of the same day stays",
         "CurrentLevel=3\nMoney=200\nDailyBest=99999\nDailyDate=20270103\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("settings", c.settings);
        auto run =
            TetherProcess::Run({"--daily", "20270103", "--headless", "--autoplay", "--data-dir", dir.Path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.Outcome(), "finished") << run.out;
        EXPECT_EQ(run.Summary("level"), "daily");
        // The amount comes from the run's own summary, so the checks below hold whatever the track
        // pays.
        const int coins = std::stoi(run.Summary("coins"));
        EXPECT_GT(coins, 0);
        auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
        EXPECT_EQ(saved["CurrentLevel"], 3) << "the cycle is where it was";
        EXPECT_EQ(saved["Money"], 200 + coins);
        EXPECT_EQ(saved["DailyDate"], 20270103);
        // 99999 survives when the saved DailyDate is 20270103, the day played; with 20270102 the
        // best starts over and becomes this run's coins.
        EXPECT_EQ(saved["DailyBest"], c.keepsOldBest ? 99999 : coins);
        // Uses count rather than [], which would insert a 0 and hide whether the key was in the
        // file.
        EXPECT_EQ(saved.count("Best_3"), 0u) << "the daily track is no level of the cycle";
    }
}

TEST(DailyTrack, RefusesWhatIsNoDate) {
    // One way to be wrong per entry: 30 February, seven digits, nine digits, a sign, a trailing
    // letter, and a real calendar day of 1999 that is refused all the same.
    for (const char* bad : {"20270230", "2027013", "202701031", "-20270103", "20270103x", "19991231"}) {
        auto run = TetherProcess::Run({"--daily", bad, "--headless"});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("YYYYMMDD"), std::string::npos) << bad << ": " << run.err;
    }
    // The dates are good in these two runs, so exit code 2 comes from the mix of options.
    EXPECT_EQ(TetherProcess::Run({"--print-daily", "20270103", "--headless"}).exitCode, 2);
    EXPECT_EQ(TetherProcess::Run({"--daily", "20270103", "--level", "2", "--headless"}).exitCode, 2);
}

TEST(DailyButton, ProvesTheTrackThenPlaysItAndContinueLeadsBackToTheCycle) {
    TempDir dir;
    // The saved level 2 comes back at the end as scene Level_2, and the 100 coins are the base of
    // the totals checked below.
    dir.Write("settings", "CurrentLevel=2\nMoney=100\n");
    GameHarness::Options o;
    o.autopilot = true;
    o.settingsPath = engine::SettingsStore::PathInDir(dir.Path());
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(2);
    engine::GameObject* button = h.Engine().FindWithTag(content::DailyScreen::DAILY_BUTTON_TAG);
    ASSERT_NE(button, nullptr);
    auto launchers = h.Engine().FindAllWithTag(content::DailyScreen::DAILY_SCREEN_TAG);
    ASSERT_EQ(launchers.size(), 1u);
    auto* launcher = launchers[0]->GetComponent<content::DailyLauncher>();
    // Set before the click, so the track and its title do not depend on the day the test runs.
    launcher->_date = 20270103;
    launcher->_program = TETHER_BINARY;
    button->GetComponent<engine::Button>()->Click();
    h.Run(1);
    EXPECT_TRUE(h.Showing(content::DailyScreen::PROVING_PANEL_TAG));
    // The proof runs in child processes, on the wall clock: frames go on meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool loaded = false;
    // RunUntil counts frames, and headless frames can go by far faster than a child process works,
    // so this loop is bounded by the clock; the short sleep leaves processor time to the children.
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        h.Run(1);
        // The start panel showed before the click as well, so the scene name is needed to tell the
        // new one from the old.
        loaded = h.Scene() == content::DAILY_SCENE && h.Showing(Screens::START_PANEL_TAG);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(loaded) << "the daily track never loaded";
    h.Run(2);
    std::string title;
    for (engine::GameObject* c : h.Engine().FindWithTag(Screens::START_PANEL_TAG)->Children())
        if (c->Name() == "Level") title = c->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(title, "DAILY JAN 3");
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    // Two seconds into the run (120 frames at 1/60 s), which the restart then gives up.
    h.Run(120);
    ASSERT_TRUE(h.ClickHudRestart()) << "the HUD's restart replays the daily track";
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    EXPECT_EQ(h.Scene(), content::DAILY_SCENE);
    h.Run(2);
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    ASSERT_TRUE(h.RunUntilShowing(Screens::FINISH_PANEL_TAG, 60 * 200))
        << "the driver did not finish the daily track";
    h.Run(2);
    const int coins = GameHarness::Manager()->earnedCoins;
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
    // The run given up at the restart must add nothing: the total is the 100 saved at the start
    // plus the coins of the finished run.
    EXPECT_EQ(saved["Money"], 100 + coins);
    EXPECT_EQ(saved["CurrentLevel"], 2);
    ASSERT_TRUE(h.ClickIn(Screens::FINISH_PANEL_TAG));
    ASSERT_TRUE(
        h.RunUntil([&] { return h.Scene() == "Level_2" && h.Showing(Screens::START_PANEL_TAG); }, 600))
        << "continue did not lead back to the cycle's level";
    h.Run(2);
    EXPECT_EQ(h.StartScreenCoins(), std::to_string(100 + coins));
}

}  // namespace
