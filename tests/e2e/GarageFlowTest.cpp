// The garage on the start screen, played in-process on a headless engine: buying a look,
// leaving for a start screen that shows the new total and a level rebuilt with the car,
// and traces that are the same whatever the car looks like.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/scene/GarageScreen.h"
#include "content/scene/Screens.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Garage.h"
#include "game/ui/GaragePanel.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"
#include "tests/e2e/Trace.h"

using namespace tether::test;

namespace {

using content::GarageScreen;
using content::Screens;

// Level 1 becomes a fixture, and the settings sit in the given folder, where a test can write them
// first and read them back.
GameHarness::Options InDir(const std::string& dir) {
    GameHarness::Options o;
    o.settingsPath = engine::SettingsStore::PathInDir(dir);
    o.levelFiles = {{1, FixtureLevelPath("one_corner")}};
    return o;
}

// Throws instead of returning null, so a missing garage fails the test with an error rather than a
// crash.
game::GaragePanel& Garage(GameHarness& h) {
    engine::GameObject* root = h.Engine().FindWithTag(GarageScreen::GARAGE_SCREEN_TAG);
    game::GaragePanel* garage = root ? root->GetComponent<game::GaragePanel>() : nullptr;
    if (!garage) throw std::runtime_error("no garage");
    return *garage;
}

/// The name of the model the player's car wears ("CarModel Coupe").
std::string PlayerModel(GameHarness& h) {
    engine::GameObject* player = h.Engine().FindWithTag(game::Constants::Tags::PLAYER);
    if (!player) return "";
    // A depth-first walk with its own stack; inactive models are passed over, so the name returned
    // is that of a model in use.
    std::vector<engine::GameObject*> stack{player};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->Name().rfind("CarModel ", 0) == 0 && o->ActiveInHierarchy()) return o->Name();
        for (engine::GameObject* c : o->Children()) stack.push_back(c);
    }
    return "";
}

// An ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
// well.
void Boot(GameHarness& h) {
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600)) << "no start screen";
    h.Run(2);
}

// Buys the hatch, browses on to a van it cannot afford, then leaves: the car must come back as the
// look bought, not the one last shown.
TEST(GarageFlow, BuyingALookRebuildsTheLevelWithItAndTheNewTotal) {
    // Declared before the harness, so the folder is still there while the harness shuts its engine
    // down.
    TempDir dir;
    dir.Write("settings", "Money=1000\n");
    GameHarness h(InDir(dir.Path()));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    EXPECT_EQ(PlayerModel(h), "CarModel Coupe");
    ASSERT_TRUE(h.Engine().FindWithTag(GarageScreen::GARAGE_BUTTON_TAG));
    h.Engine().FindWithTag(GarageScreen::GARAGE_BUTTON_TAG)->GetComponent<engine::Button>()->Click();
    h.Run(1);
    ASSERT_TRUE(h.Showing(GarageScreen::GARAGE_PANEL_TAG));
    EXPECT_FALSE(h.Showing(Screens::START_PANEL_TAG)) << "the garage shows instead of the start screen";
    game::GaragePanel& garage = Garage(h);
    garage._nextBtn->Click();  // the hatch, 900 coins
    h.Run(1);
    EXPECT_EQ(PlayerModel(h), "CarModel Hatch") << "the car shows the look browsed";
    EXPECT_EQ(garage._actionText->GetText(), "BUY 900");
    garage._actionBtn->Click();
    h.Run(1);
    // 1000 - 900 = 100, too little for the van at 1300 that comes next.
    EXPECT_EQ(GameHarness::Manager()->totalMoney, 100);
    EXPECT_EQ(garage._actionText->GetText(), "DRIVING");
    garage._nextBtn->Click();  // the van, 1300: too dear now
    h.Run(1);
    EXPECT_EQ(garage._actionText->GetText(), "NEED 1300");
    EXPECT_FALSE(garage._actionBtn->interactable);
    // The count is taken before leaving, since the start panel alone could be the old scene's
    // shown again; a higher count proves a load.
    const int loads = h.Engine().Scenes().LoadsCompleted();
    garage._closeBtn->Click();
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.Engine().Scenes().LoadsCompleted() > loads && h.Showing(Screens::START_PANEL_TAG); },
        600));
    EXPECT_EQ(PlayerModel(h), "CarModel Hatch")
        << "the level was not rebuilt with the hatch; it wears " << PlayerModel(h);
    h.Run(2);
    EXPECT_EQ(h.StartScreenCoins(), "100");
    auto saved = engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
    EXPECT_EQ(saved["Money"], 100);
    EXPECT_EQ(saved["Car"], 10);
    // Cars is a set of bits: bit 0, there without a purchase, and the bit of the item bought. <<
    // binds tighter than |, so the shift comes first.
    EXPECT_EQ(saved["Cars"], 1 | 1 << game::Garage::ItemOf(1, 0));
}

TEST(GarageFlow, LeavingWritesTheCoinLabelAgainAndKeepsTheScene) {
    TempDir dir;
    dir.Write("settings", "Money=250\n");
    GameHarness h(InDir(dir.Path()));
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    game::GaragePanel& garage = Garage(h);
    const int loads = h.Engine().Scenes().LoadsCompleted();
    garage._openBtn->Click();
    h.Run(1);
    // The total drops from 250 to 230 behind the panel's back, so a label that was not written
    // again would still read 250.
    GameHarness::Manager()->totalMoney = 230;  // changed while the garage showed
    garage._closeBtn->Click();
    h.Run(2);
    EXPECT_EQ(h.StartScreenCoins(), "230");
    EXPECT_EQ(PlayerModel(h), "CarModel Coupe");
    EXPECT_TRUE(h.Showing(Screens::START_PANEL_TAG));
    EXPECT_EQ(h.Engine().Scenes().LoadsCompleted(), loads) << "nothing changed: no rebuild";
}

/// Whole traces: the run into the wall ends in a wreck, whose pieces tumble the same
/// whatever the car looks like, since every look stands on the same chassis.
TEST(GarageFlow, EveryLookDrivesTheSameTrace) {
    auto traceWith = [](int car, const std::vector<std::string>& level) {
        TempDir dir;
        // 1073741823 is 2^30 - 1, the low 30 bits all on, where buying one look sets a single bit.
        dir.Write("settings", "Cars=1073741823\nCar=" + std::to_string(car) + "\n");
        std::vector<std::string> args = level;
        args.insert(args.end(), {"--headless", "--autoplay", "--seed", "1", "--data-dir", dir.Path(),
                                 "--trace", dir.File("trace")});
        auto run = TetherProcess::Run(args);
        // EXPECT, as ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadText(dir.File("trace"));
    };
    for (const auto& level : {std::vector<std::string>{"--level", "2"},
                              std::vector<std::string>{"--level-file", FixtureLevelPath("wall_ahead")}}) {
        SCOPED_TRACE(level.back());
        const std::string coupe = traceWith(0, level);
        // Without a lower bound on the size, two empty traces would compare equal and prove
        // nothing.
        ASSERT_GT(coupe.size(), 10000u);
        // EXPECT_TRUE keeps the report of a mismatch to the car's number; EXPECT_EQ would print
        // the traces.
        for (int car : {14, 21, 33, 40, 52}) EXPECT_TRUE(traceWith(car, level) == coupe) << "Car=" << car;
    }
}

}  // namespace
