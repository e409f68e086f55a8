// The screens of a whole game, played in-process on a headless engine: crash and the two
// restarts, finish and continue through the cycle of levels, a damaged save, the window
// hidden and shown, a second game manager, and the event hub across scene changes.
#include <gtest/gtest.h>

#include <array>

#include "content/scene/Screens.h"
#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"

using namespace tether::test;

namespace {

using content::Screens;
using game::EventManager;

using HandlerCounts = std::array<size_t, EventManager::kEventCount>;

// A snapshot of the hub, one count per event. The tests take one after the first load and compare
// it with another after a scene change, where a subscriber left behind by the old scene would
// raise a count.
HandlerCounts CountHandlers() {
    HandlerCounts c{};
    for (int e = 0; e < EventManager::kEventCount; ++e)
        c[e] = EventManager::HandlerCount(static_cast<EventManager::Event>(e));
    return c;
}

/// In a level scene each event has exactly one subscriber: the player's car (drift points
/// and speed), the popup, the finish and lose screens, the congratulations and the waypoints;
/// the race's tally adds one to the good and poor drifts, the finish records one to the
/// finish dialog.
void ExpectOneSubscriberEach(const HandlerCounts& counts, const std::string& when) {
    for (int e = 0; e < EventManager::kEventCount; ++e) {
        const auto event = static_cast<EventManager::Event>(e);
        const bool recorded = event == EventManager::Event::earnDriftPoints ||
                              event == EventManager::Event::ungainSpeed ||
                              event == EventManager::Event::showFinishDialog;
        // EXPECT and not ASSERT, so one run names every event whose count is off.
        EXPECT_EQ(counts[e], recorded ? 2u : 1u) << EventManager::Name(event) << " " << when;
    }
}

/// Distance on the ground between two positions (a car settles onto the road at first).
float Apart(engine::Vec3 a, engine::Vec3 b) {
    // Height is left out: a move of 3 in x, 7 in y and 4 in z counts as 5.
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// Without a player this returns a point far outside the level instead of failing, so a car that
// vanishes between two calls shows up as a huge distance in the checks that it stood still.
engine::Vec3 PlayerPosition(GameHarness& h) {
    engine::GameObject* player = h.Engine().FindWithTag(game::Constants::Tags::PLAYER);
    return player ? player->transform.Position() : engine::Vec3(1e9f);
}

// Builds the options the tests share. levelFiles maps a level number to the file played in its
// place; with an empty dataDir the settings path stays at the harness's default.
GameHarness::Options Game(bool autopilot, const std::string& dataDir, std::map<int, std::string> levelFiles) {
    GameHarness::Options o;
    o.autopilot = autopilot;
    if (!dataDir.empty()) o.settingsPath = engine::SettingsStore::PathInDir(dataDir);
    o.levelFiles = std::move(levelFiles);
    return o;
}

/// Boots and waits on the first level's start screen, past the frame that starts it.
void Boot(GameHarness& h) {
    // A failed ASSERT only leaves this function, not the test that called it. Callers therefore
    // wrap Boot in ASSERT_NO_FATAL_FAILURE, without which they would go on with no start screen or
    // a null manager.
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600)) << "no start screen";
    h.Run(1);
    ASSERT_NE(GameHarness::Manager(), nullptr);
}

// --- crash and restart ---------------------------------------------------------------

struct Restart {
    const char* name;
    bool fromHud;  ///< the HUD's restart button, else the lose dialog's
    // Whether earnedCoins must survive the reload; if not, it must be 0.
    bool keepsCoins;
};
void PrintTo(const Restart& r, std::ostream* os) {
    *os << r.name;
}

class AfterACrash : public ::testing::TestWithParam<Restart> {};

TEST_P(AfterACrash, RestartReloadsTheLevelOntoItsStartScreen) {
    TempDir dir;
    // The level needs a drift before its wall: with no coins earned, keeping them and clearing
    // them would look the same.
    GameHarness h(Game(true, dir.Path(), {{1, E2eLevelPath("drift_then_wall")}}));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    const HandlerCounts firstLoad = CountHandlers();
    ExpectOneSubscriberEach(firstLoad, "on the first load");

    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    ASSERT_TRUE(h.RunUntilShowing(Screens::LOSE_PANEL_TAG, 60 * 30)) << "the car never crashed";
    game::GameManager& gm = *GameHarness::Manager();
    EXPECT_FALSE(h.Showing(Screens::FINISH_PANEL_TAG));
    EXPECT_FALSE(gm.isGamePlaying);
    // A copy, since the HUD's restart clears the manager's own count.
    const int coins = gm.earnedCoins;
    ASSERT_GT(coins, 0) << "the drift before the wall earned nothing";
    h.Run(30);  // the lose dialog waits for its button
    EXPECT_TRUE(h.Showing(Screens::LOSE_PANEL_TAG));

    // Taken before the click. The reload ends in Level_1 again, so the scene's name can't tell
    // that it happened; only a higher load count can.
    const int loads = h.Engine().Scenes().LoadsCompleted();
    ASSERT_TRUE(GetParam().fromHud ? h.ClickHudRestart() : h.ClickIn(Screens::LOSE_PANEL_TAG));
    ASSERT_TRUE(h.RunUntil([&] { return h.Engine().Scenes().LoadsCompleted() > loads; }, 10)) << "no reload";
    EXPECT_EQ(h.Scene(), "Level_1");
    h.Run(1);

    const int expected = GetParam().keepsCoins ? coins : 0;
    // The reference gm was taken before the reload, so this relies on the manager outliving the
    // scene. With 40 coins earned, the lose dialog's restart must show 40 on the HUD, the HUD's
    // own restart 0, and both 100 on the start screen.
    EXPECT_EQ(gm.earnedCoins, expected);
    EXPECT_EQ(h.HudCoins(), std::to_string(expected));
    EXPECT_EQ(h.StartScreenCoins(), "100") << "nothing was saved";
    EXPECT_FALSE(h.Showing(Screens::LOSE_PANEL_TAG));

    // The reloaded level waits on its start screen: nothing moves until it is pressed.
    const engine::Vec3 start = PlayerPosition(h);
    // About two seconds of frames with the autopilot still on, which must not start the race by
    // itself.
    h.Run(120);
    EXPECT_TRUE(h.Showing(Screens::START_PANEL_TAG));
    EXPECT_FALSE(gm.isGamePlaying);
    EXPECT_LT(Apart(PlayerPosition(h), start), 0.01f);
    EXPECT_EQ(gm.earnedCoins, expected);
    EXPECT_EQ(CountHandlers(), firstLoad) << "old subscribers stayed on the hub";
}

INSTANTIATE_TEST_SUITE_P(Screens, AfterACrash,
                         ::testing::Values(Restart{"LoseDialogKeepsTheCoins", false, true},
                                           Restart{"HudRestartClearsThem", true, false}),
                         [](const auto& info) { return info.param.name; });

// --- finish and continue ---------------------------------------------------------------

struct Cycle {
    // The level raced, which is also the level the save starts on.
    int level;
    // The level that must load after the finish dialog's button.
    int next;
};
void PrintTo(const Cycle& c, std::ostream* os) {
    *os << "level " << c.level << " then " << c.next;
}

class FinishAndContinue : public ::testing::TestWithParam<Cycle> {};

TEST_P(FinishAndContinue, LoadsTheNextLevelWithTheNewCoinTotal) {
    const Cycle c = GetParam();
    TempDir dir;
    // Level 1 is left without a save, so that case also covers a first start; the others reach
    // their level through the saved CurrentLevel.
    if (c.level != 1) dir.Write("settings", "CurrentLevel=" + std::to_string(c.level) + "\n");
    GameHarness h(Game(true, dir.Path(), {{c.level, FixtureLevelPath("one_corner")}}));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    EXPECT_EQ(h.Scene(), "Level_" + std::to_string(c.level));
    EXPECT_EQ(h.StartScreenLevel(), "LEVEL " + std::to_string(c.level));
    const HandlerCounts firstLoad = CountHandlers();
    ExpectOneSubscriberEach(firstLoad, "on the first load");

    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    ASSERT_TRUE(h.RunUntilShowing(Screens::FINISH_PANEL_TAG, 60 * 30)) << "no finish";
    game::GameManager& gm = *GameHarness::Manager();
    // Copied now, because continuing sets earnedCoins back to 0.
    const int coins = gm.earnedCoins;
    EXPECT_GT(coins, 0);
    auto* store = h.Engine().FindSystem<engine::SettingsStore>();
    ASSERT_NE(store, nullptr);
    // Checked while the finish dialog is still open: progress is stored at the finish and doesn't
    // wait for the button. Level 6 with 40 coins gives CurrentLevel 1 and Money 140.
    EXPECT_EQ(store->GetInt("CurrentLevel"), c.next);
    EXPECT_EQ(store->GetInt("Money"), 100 + coins);

    ASSERT_TRUE(h.ClickIn(Screens::FINISH_PANEL_TAG));
    const std::string next = "Level_" + std::to_string(c.next);
    // Waits for the new scene's name and its start panel together, since either alone could be
    // seen before the new screen is ready to be read.
    ASSERT_TRUE(h.RunUntil([&] { return h.Scene() == next && h.Showing(Screens::START_PANEL_TAG); }, 30))
        << "still in " << h.Scene();
    h.Run(1);  // the new scene's start callbacks
    EXPECT_EQ(h.StartScreenCoins(), std::to_string(100 + coins));
    EXPECT_EQ(h.StartScreenLevel(), "LEVEL " + std::to_string(c.next));
    // The attempt's coins have moved into the total: 40 earned on top of 100 leaves 0 and 140
    // here, so the next level can't bank them twice.
    EXPECT_EQ(gm.earnedCoins, 0);
    EXPECT_EQ(gm.totalMoney, 100 + coins);
    EXPECT_FALSE(gm.isGameFinished);
    EXPECT_EQ(CountHandlers(), firstLoad) << "old subscribers stayed on the hub";
}

// The first level, a middle one and the wrap from 6 back to 1.
INSTANTIATE_TEST_SUITE_P(Screens, FinishAndContinue, ::testing::Values(Cycle{1, 2}, Cycle{3, 4}, Cycle{6, 1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// --- a damaged save ----------------------------------------------------------------------

TEST(SavedSettings, GarbledFileGivesTheDefaultsAndTheGameRuns) {
    TempDir dir;
    dir.Write("settings", std::string("\x7f\x01garbage\nMoney=lots\n=5\nCurrentLevel\nSound==1\n", 39));
    GameHarness h(Game(true, dir.Path(), {{1, FixtureLevelPath("one_corner")}}));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    game::GameManager& gm = *GameHarness::Manager();
    // Nothing usable was stored for these keys: "lots" is no number and CurrentLevel has no value,
    // so each setting must fall back to its default on its own.
    EXPECT_EQ(gm.totalMoney, 100);
    EXPECT_EQ(gm.currentLevel, 1);
    EXPECT_TRUE(gm.isSound);
    EXPECT_TRUE(gm.isVibro);
    EXPECT_EQ(h.Scene(), "Level_1");
    EXPECT_EQ(h.StartScreenCoins(), "100");

    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    ASSERT_TRUE(h.RunUntilShowing(Screens::FINISH_PANEL_TAG, 60 * 30)) << "no finish";
    h.Run(1);
    // Starts at -1 so that the check for 0 passes only if the parser really set the count.
    int bad = -1;
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), &bad);
    EXPECT_EQ(bad, 0) << "the new save kept garbage";
    // The file is read while the engine is still running, so the save must not wait for shutdown.
    // The map is compared whole: a leftover key from the garbled file would fail it.
    EXPECT_EQ(saved, (std::map<std::string, int32_t>{{"Best_1", gm.earnedCoins},
                                                     {"CurrentLevel", 2},
                                                     {"Money", 100 + gm.earnedCoins},
                                                     {"Sound", 1},
                                                     {"Vibro", 1}}));
}

// --- visibility --------------------------------------------------------------------------

TEST(Visibility, HidingStopsGameTimeAndShowingResumesIt) {
    // The autopilot is off, so the car simply drives on after the start and any movement while
    // hidden would show.
    GameHarness h(Game(false, "", {{1, FixtureLevelPath("one_corner")}}));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    h.Run(30);
    auto* platform = h.Engine().FindSystem<engine::Platform>();
    ASSERT_NE(platform, nullptr);

    // Sends the notice straight to the platform layer, since a headless run has no window to hide.
    platform->NotifyVisibility(false);
    // One frame for the pause to take hold before the reference time and position are read.
    h.Run(1);
    const double hiddenAt = h.Engine().GetTime().GameTime();
    const engine::Vec3 hiddenPos = PlayerPosition(h);
    h.Run(120);
    EXPECT_EQ(h.Engine().GetTime().TimeScale(), 0.f);
    // Exact equality is meant, here and for the position: a paused game may not add even a
    // fraction of a step.
    EXPECT_EQ(h.Engine().GetTime().GameTime(), hiddenAt);
    EXPECT_EQ(Apart(PlayerPosition(h), hiddenPos), 0.f);
    EXPECT_TRUE(GameHarness::Manager()->isGamePlaying) << "hiding is a pause, not the end of the race";

    platform->NotifyVisibility(true);
    h.Run(30);
    EXPECT_EQ(h.Engine().GetTime().TimeScale(), 1.f);
    // 30 frames at 60 a second are 0.5 s. Had the 120 hidden frames been caught up, the difference
    // would be 2.5 s. The tolerance is a little more than one frame.
    EXPECT_NEAR(h.Engine().GetTime().GameTime() - hiddenAt, 0.5, 0.02);
    EXPECT_GT(Apart(PlayerPosition(h), hiddenPos), 5.f) << "the car did not drive on";
}

// --- a second game manager -------------------------------------------------------------------

TEST(GameManager, ASecondOneDestroysItselfAndTheFirstKeepsItsValues) {
    TempDir dir;
    // Money and Sound differ from the defaults of 100 and on, so a manager falling back to
    // defaults would be noticed below.
    dir.Write("settings", "Money=250\nCurrentLevel=1\nSound=0\n");
    GameHarness h(Game(false, dir.Path(), {{1, FixtureLevelPath("one_corner")}}));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    game::GameManager* first = GameHarness::Manager();
    first->earnedCoins = 35;  // as if a drift had been banked
    first->isGamePlaying = true;

    engine::GameObject& other = h.Engine().CreateObject("SecondManagers");
    other.AddComponent<game::GameManager>();
    // The Ref is taken while the object is alive and tests false once it is destroyed; a plain
    // pointer would dangle and could not be asked.
    engine::Ref<engine::GameObject> second(&other);
    h.Run(2);
    EXPECT_FALSE(second) << "the second manager is still there";
    // The same address as before: the newcomer must not have replaced the first manager, even for
    // a moment that lasts past these two frames.
    EXPECT_EQ(GameHarness::Manager(), first);
    // These two values were set only in memory, so a first manager that had loaded its state
    // afresh would have lost them.
    EXPECT_EQ(first->earnedCoins, 35);
    EXPECT_TRUE(first->isGamePlaying);
    EXPECT_EQ(first->totalMoney, 250);
    EXPECT_FALSE(first->isSound);
    EXPECT_EQ(h.Scene(), "Level_1");
}

}  // namespace
