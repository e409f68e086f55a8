// Bests and stars over whole races on a headless engine: the best kept or beaten, a damaged
// best dropped with a warning, the coins a lose-restart carried in left out, the stars the
// attempt reached, and the start screen's stars and best.
#include <gtest/gtest.h>

#include <string>

#include "content/scene/RecordScreens.h"
#include "content/scene/Screens.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/FinishRecords.h"
#include "game/ui/RaceTally.h"
#include "game/ui/StartRecords.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"

using namespace tether::test;

namespace {

using content::Screens;

GameHarness::Options StarsLevel(const std::string& dataDir) {
    GameHarness::Options o;
    o.autopilot = true;
    o.settingsPath = engine::SettingsStore::PathInDir(dataDir);
    o.levelFiles = {{1, E2eLevelPath("stars_corner")}};
    return o;
}

/// Presses start on the start screen and drives to the finish dialog.
bool RaceToTheFinish(GameHarness& h) {
    if (!h.RunUntilShowing(Screens::START_PANEL_TAG, 600)) return false;
    h.Run(1);
    return h.ClickIn(Screens::START_PANEL_TAG) && h.RunUntilShowing(Screens::FINISH_PANEL_TAG, 60 * 60);
}

// --- the best against what was stored ----------------------------------------------------------

struct Stored {
    const char* name;
    const char* settings;  ///< the save before the race
    bool newBest;
    int bestAfter;  ///< -1: the attempt's own coins
    bool warns;     ///< a warning names the dropped line
};
void PrintTo(const Stored& s, std::ostream* os) {
    *os << s.name;
}

class ABest : public ::testing::TestWithParam<Stored> {};

TEST_P(ABest, IsBeatenOnlyByMoreCoins) {
    const Stored& c = GetParam();
    TempDir dir;
    dir.Write("settings", c.settings);
    testing::internal::CaptureStderr();
    int coins = 0;
    std::string warnings;
    {
        GameHarness h(StarsLevel(dir.Path()));
        ASSERT_TRUE(RaceToTheFinish(h));
        h.Run(2);
        coins = GameHarness::Manager()->earnedCoins;
        ASSERT_GT(coins, 0) << "the autopilot's drift earns coins on this level";
        EXPECT_EQ(h.Showing(content::RecordScreens::NEW_BEST_TAG), c.newBest);
    }
    warnings = testing::internal::GetCapturedStderr();
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
    EXPECT_EQ(saved["Best_1"], c.bestAfter < 0 ? coins : c.bestAfter);
    EXPECT_EQ(saved["Money"], 100 + coins) << "the best changes nothing of the progress";
    EXPECT_EQ(warnings.find("Best_1") != std::string::npos, c.warns) << warnings;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ABest,
    ::testing::Values(Stored{"None", "", true, -1, false},
                      Stored{"Higher", "Best_1=99999\n", false, 99999, false},
                      Stored{"Lower", "Best_1=3\n", true, -1, false},
                      Stored{"Negative", "Best_1=-40\n", true, -1, true},
                      // Not a number at all: the store drops the line with its own warning.
                      Stored{"NotANumber", "Best_1=lots\n", true, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ABest, ShowsNewBestAndTheStarsTheAttemptReached) {
    TempDir dir;
    GameHarness h(StarsLevel(dir.Path()));
    ASSERT_TRUE(RaceToTheFinish(h));
    EXPECT_TRUE(h.Showing(content::RecordScreens::NEW_BEST_TAG));
    engine::GameObject* tallyObject = h.Engine().FindWithTag(content::RecordScreens::RECORDS_TAG);
    ASSERT_NE(tallyObject, nullptr);
    auto* records = tallyObject->GetComponent<game::FinishRecords>();
    auto* tally = tallyObject->GetComponent<game::RaceTally>();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->Stars(), 2) << "40 coins reach 5 and 10, not 100000";
    EXPECT_EQ(tally->goodDrifts, 1);
    EXPECT_EQ(tally->poorDrifts, 0);
    EXPECT_GT(tally->RaceSeconds(), 3.0);
    h.Run(90);  // the stars pop in one after another
    int shown = 0;
    for (const auto& star : records->_stars) shown += star && star->ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_NE(records->_breakdown->GetText().find("Good drifts  1"), std::string::npos)
        << records->_breakdown->GetText();
}

TEST(ABest, LeavesOutTheCoinsALoseRestartCarriedIn) {
    TempDir dir;
    GameHarness h(StarsLevel(dir.Path()));
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(1);
    game::GameManager& gm = *GameHarness::Manager();
    // What a crash and the lose dialog's restart leave: coins in earnedCoins, the level reloaded.
    gm.earnedCoins = 500;
    h.Engine().Scenes().Load(h.Scene());
    h.Run(2);
    ASSERT_TRUE(RaceToTheFinish(h));
    h.Run(2);
    const int attempt = gm.earnedCoins - 500;
    ASSERT_GT(attempt, 0);
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
    EXPECT_EQ(saved["Best_1"], attempt);
    EXPECT_EQ(saved["Money"], 100 + 500 + attempt) << "the carried coins are still banked";
}

TEST(StartScreen, ShowsTheStarsAndTheBestOfTheLevel) {
    TempDir dir;
    dir.Write("settings", "Best_1=12\n");
    GameHarness::Options o = StarsLevel(dir.Path());
    o.autopilot = false;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(1);
    engine::GameObject* panel = h.Engine().FindWithTag(Screens::START_PANEL_TAG);
    auto* records = panel ? panel->GetComponent<game::StartRecords>() : nullptr;
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->Stars(), 2);
    EXPECT_EQ(records->_bestText->GetText(), "BEST 12");
}

}  // namespace
