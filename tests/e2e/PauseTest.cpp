// The player's pause, played in-process on a headless engine: the time scale as the product
// of the player's factor and the visibility callback's in every order, a hint pause that
// pausing never undoes, the touch zones and the game's sounds held while the card shows,
// the card's restart, and when the pause button shows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/scene/PauseScreen.h"
#include "content/scene/Screens.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchZone.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/ui/PauseCard.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"

using namespace tether::test;

namespace {

using content::PauseScreen;
using content::Screens;

// Replaces level 1 with the fixture's file, so the harness needs no saved level to start on it.
GameHarness::Options Level(const std::string& fixture) {
    GameHarness::Options o;
    o.levelFiles = {{1, FixtureLevelPath(fixture)}};
    return o;
}

/// Boots, presses start and lets the race run half a second.
void Race(GameHarness& h) {
    // An ASSERT returns only from this helper, not from the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on without a race.
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600)) << "no start screen";
    // Gives the start screen a frame to wake up before it is clicked.
    h.Run(1);
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    h.Run(30);
}

// Throws because ASSERT macros cannot be used in a function that returns a value; GoogleTest
// reports the exception as a failure of the running test.
game::PauseCard& Card(GameHarness& h) {
    engine::GameObject* root = h.Engine().FindWithTag(PauseScreen::PAUSE_SCREEN_TAG);
    game::PauseCard* card = root ? root->GetComponent<game::PauseCard>() : nullptr;
    if (!card) throw std::runtime_error("no pause card");
    return *card;
}

// Without a player it returns a fixed far point, so two calls in a row then give a distance of
// zero, which reads as not moving.
engine::Vec3 PlayerPosition(GameHarness& h) {
    engine::GameObject* player = h.Engine().FindWithTag(game::Constants::Tags::PLAYER);
    return player ? player->transform.Position() : engine::Vec3(1e9f);
}

// --- the two factors of the time scale, in every order ------------------------------------

struct Order {
    const char* name;
    // Must be as long as scales: the test walks the steps and reads both vectors at the same
    // index.
    std::vector<std::string> steps;  ///< pause, resume, hide, show
    std::vector<float> scales;       ///< the time scale after each step
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Order; it makes
// failures show the name of the order.
void PrintTo(const Order& o, std::ostream* os) {
    *os << o.name;
}

class PauseAndVisibility : public ::testing::TestWithParam<Order> {};

TEST_P(PauseAndVisibility, EachFactorIsLiftedOnlyByItsOwner) {
    GameHarness h(Level("one_corner"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    game::PauseCard& card = Card(h);
    auto* platform = h.Engine().FindSystem<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    const Order& order = GetParam();
    for (size_t i = 0; i < order.steps.size(); ++i) {
        const std::string& step = order.steps[i];
        // The words are matched one by one with no fallback, so a misspelt step would do nothing
        // and show up only as a wrong time scale.
        if (step == "pause") card.Pause();
        if (step == "resume") card.Resume();
        if (step == "hide") platform->NotifyVisibility(false);
        if (step == "show") platform->NotifyVisibility(true);
        // One frame lets the step take effect before the starting time and position are read; the
        // 20 frames after that are what is measured.
        h.Run(1);
        const double before = h.Engine().GetTime().GameTime();
        const engine::Vec3 at = PlayerPosition(h);
        h.Run(20);
        EXPECT_EQ(h.Engine().GetTime().TimeScale(), order.scales[i])
            << "after " << step << " (step " << i << ")";
        const bool moving = order.scales[i] > 0.f;
        // Comparing two booleans checks both directions: game time must advance when the scale is
        // 1 and must stand still when it is 0. The position check below works the same way.
        EXPECT_EQ(h.Engine().GetTime().GameTime() > before, moving) << "after " << step;
        EXPECT_EQ(glm::length(PlayerPosition(h) - at) > 1.f, moving) << "after " << step;
        EXPECT_TRUE(GameHarness::Manager()->isGamePlaying) << "a pause is not the end of the race";
    }
}

// HidePauseResumeShow shows the product: hiding gives 1 x 0, pausing 0 x 0, resuming 1 x 0, and
// only showing gives 1 x 1. A pause that saved the old scale and wrote it back would save 0 while
// hidden and restore that 0 at the resume.
INSTANTIATE_TEST_SUITE_P(
    Orders, PauseAndVisibility,
    ::testing::Values(Order{"PauseHideShowResume", {"pause", "hide", "show", "resume"}, {0, 0, 0, 1}},
                      Order{"HidePauseShowResume", {"hide", "pause", "show", "resume"}, {0, 0, 0, 1}},
                      Order{"PauseHideResumeShow", {"pause", "hide", "resume", "show"}, {0, 0, 0, 1}},
                      Order{"HidePauseResumeShow", {"hide", "pause", "resume", "show"}, {0, 0, 0, 1}},
                      Order{"PauseResumeTwice", {"pause", "resume", "pause", "resume"}, {0, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a hint pause is never undone --------------------------------------------------------------

TEST(PauseAndHint, PausingDuringAHintLeavesTheHintPause) {
    GameHarness h(Level("push_hint"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    game::GameManager& gm = *GameHarness::Manager();
    // Waits up to 1200 frames, 20 seconds at 60 frames a second, for the car to reach the hint.
    ASSERT_TRUE(h.RunUntil([&] { return gm.isHintEnable; }, 60 * 20)) << "the hint never showed";
    h.Run(2);
    EXPECT_FALSE(h.Engine().FindWithTag(PauseScreen::PAUSE_BUTTON_TAG))
        << "no pause button while a hint waits";
    game::PauseCard& card = Card(h);
    card.Pause();
    h.Run(10);
    card.Resume();
    h.Run(10);
    EXPECT_TRUE(gm.isHintEnable);
    EXPECT_FALSE(gm.isGamePlaying) << "resuming must not end the hint's pause";
    // The hint stops the race through isGamePlaying and the card through the time scale. A scale
    // of 1 with the race still held shows that the resume lifted the card's part and nothing else.
    EXPECT_EQ(h.Engine().GetTime().TimeScale(), 1.f);
}

// The reverse order of the test above: the hint arrives while the card is already up, so a resume
// that put back the flags as they were at the pause would wrongly restart the race.
TEST(PauseAndHint, AHintThatPausesDuringThePauseStaysAfterTheResume) {
    GameHarness h(Level("push_hint"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    game::GameManager& gm = *GameHarness::Manager();
    game::PauseCard& card = Card(h);
    card.Pause();
    h.Run(5);
    // What a hint trigger does, while the card shows.
    gm.isGamePlaying = false;
    gm.isHintEnable = true;
    h.Run(5);
    card.Resume();
    h.Run(10);
    EXPECT_TRUE(gm.isHintEnable);
    EXPECT_FALSE(gm.isGamePlaying);
}

// --- no input and no game sound while the card shows ------------------------------------------

TEST(PauseCard, TouchZonesTakeNoInputUntilTheResume) {
    GameHarness h(Level("one_corner"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    game::PauseCard& card = Card(h);
    // The next lines rely on the order as well as the count: index 0 is the left zone, index 1 the
    // right.
    ASSERT_EQ(card._zones.size(), 2u);
    engine::TouchZone& left = *card._zones[0];
    engine::TouchZone& right = *card._zones[1];
    auto* input = h.Engine().FindSystem<engine::Input>();
    ASSERT_NE(input, nullptr);

    input->PushKey({engine::InputKey::Right, true});  // held before the pause
    h.Run(1);
    ASSERT_TRUE(right.IsPressed());
    card.Pause();
    h.Run(1);

    input->PushKey({engine::InputKey::Left, true});
    const engine::Vec2 size = input->ScreenSize();
    // Presses by pointer as well as by key, so both ways into the left zone are tried. On a 1000
    // by 500 screen the point is (200, 425).
    input->PushPointer({3, engine::PointerEvent::Phase::Down, {size.x * 0.2f, size.y * 0.85f}});
    h.Run(1);
    EXPECT_FALSE(left.IsPressed()) << "a press reached a zone through the pause card";
    // The right zone was pressed before the pause and must keep that state until the resume,
    // although its key is now up.
    input->PushKey({engine::InputKey::Right, false});
    h.Run(1);
    EXPECT_TRUE(right.IsPressed()) << "the game saw a release while paused";

    card.Resume();
    h.Run(1);
    EXPECT_FALSE(right.IsPressed()) << "the release during the pause is seen at the resume";
    // The left key and the pointer are still down here. A press that began under the card must not
    // turn into steering once the card is gone.
    EXPECT_FALSE(left.IsPressed());
}

TEST(PauseCard, GameSoundsHoldAndClicksStillPlay) {
    GameHarness h(Level("one_corner"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    engine::GameObject* player = h.Engine().FindWithTag(game::Constants::Tags::PLAYER);
    ASSERT_NE(player, nullptr);
    engine::AudioSource* engineSound = nullptr;
    std::vector<engine::AudioSource*> sources;
    player->GetComponentsInChildren<engine::AudioSource>(sources);
    // Picks the looping source that is playing under the player; if several match, the last one is
    // used.
    for (engine::AudioSource* s : sources)
        if (s->IsPlaying() && s->Loop()) engineSound = s;
    ASSERT_NE(engineSound, nullptr) << "no engine sound playing";
    game::SoundManager* sounds = game::SoundManager::Instance;
    ASSERT_NE(sounds, nullptr);

    game::PauseCard& card = Card(h);
    // Clicks the button rather than calling Pause(), because the click sound is part of what is
    // tested.
    card._pauseBtn->Click();
    h.Run(1);
    EXPECT_TRUE(sounds->_clickSoundSource->IsPlaying()) << "the pause button's click";
    // Read a frame after the click, when the pause is in force, so any later change means that the
    // sound ran on.
    const float heldAt = engineSound->PlaybackTime();
    h.Run(30);
    EXPECT_TRUE(engineSound->IsPlaying()) << "paused, not stopped";
    EXPECT_FLOAT_EQ(engineSound->PlaybackTime(), heldAt) << "the engine sound ran on while paused";

    card._resumeBtn->Click();
    h.Run(30);
    // 30 frames are half a second, so asking for more than 0.3 s leaves room for a late start.
    // Held at 1.0, the sound must be past 1.3.
    EXPECT_GT(engineSound->PlaybackTime(), heldAt + 0.3f) << "the engine sound did not carry on";
}

// --- the card's restart and the button's visibility --------------------------------------------

TEST(PauseCard, RestartRestoresTimeAndReloadsLikeTheHudRestart) {
    GameHarness h(Level("one_corner"));
    ASSERT_NO_FATAL_FAILURE(Race(h));
    game::GameManager& gm = *GameHarness::Manager();
    // Gives the reset something to clear; otherwise a count of 0 after the restart could just mean
    // that nothing had been earned.
    gm.earnedCoins = 35;
    game::PauseCard& card = Card(h);
    card.Pause();
    h.Run(2);
    card._restartBtn->Click();
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    // The pause held the scale at 0 when restart was clicked, and that factor must not outlast the
    // reload.
    EXPECT_EQ(h.Engine().GetTime().TimeScale(), 1.f);
    // gm was taken before the restart and is read after it, so the test depends on the manager
    // outliving the reload.
    EXPECT_EQ(gm.earnedCoins, 0) << "GameInit ran, as for the HUD's restart";
    EXPECT_FALSE(h.Showing(PauseScreen::PAUSE_PANEL_TAG));
    EXPECT_FALSE(h.Showing(PauseScreen::PAUSE_BUTTON_TAG)) << "the start screen shows no pause button";
}

TEST(PauseCard, TheButtonShowsOnlyWhileTheRaceRuns) {
    GameHarness h(Level("one_corner"));
    // Boots by hand instead of through Race, since the button has to be checked on the start
    // screen first.
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(2);
    EXPECT_FALSE(h.Showing(PauseScreen::PAUSE_BUTTON_TAG)) << "on the start screen";
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
    h.Run(2);
    EXPECT_TRUE(h.Showing(PauseScreen::PAUSE_BUTTON_TAG)) << "in the race";
    Card(h).Pause();
    h.Run(2);
    EXPECT_FALSE(h.Showing(PauseScreen::PAUSE_BUTTON_TAG)) << "under the card";
    // Resumes before the finish is tried, so that the card cannot be the reason the button is
    // hidden in the last check.
    Card(h).Resume();
    h.Run(2);
    // Sets the flag directly in place of driving to the line, which leaves the button's own
    // condition as the thing tested.
    GameHarness::Manager()->isGameFinished = true;
    h.Run(2);
    EXPECT_FALSE(h.Showing(PauseScreen::PAUSE_BUTTON_TAG)) << "after the finish";
}

}  // namespace
