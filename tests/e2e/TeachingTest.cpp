// What the screens teach, played in-process on a headless engine: the lose card comes in
// over the wreck and says what went wrong, and the settings work on the start screen.
#include <gtest/gtest.h>

#include <functional>

#include "content/level/LevelRules.h"
#include "content/run/RunDirector.h"
#include "content/scene/ChaseRig.h"
#include "content/scene/CrashCoach.h"
#include "content/scene/Screens.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"
#include "game/ui/SettingsPanel.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"

using namespace tether::test;

namespace {

using content::CrashCoach;
using content::Screens;

// Each press and release carries this one pointer id, so an Up belongs to the Down before it.
constexpr int kFinger = 5;

GameHarness::Options OneCorner() {
    GameHarness::Options o;
    o.levelFiles = {{1, FixtureLevelPath("one_corner")}};
    return o;
}

// Gives the start panel 600 frames to show and one more before the click. A failed ASSERT returns
// from this helper only, not from the test that called it.
void StartRace(GameHarness& h) {
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(1);
    ASSERT_TRUE(h.ClickIn(Screens::START_PANEL_TAG));
}

// Null when nothing carries the player tag or the tagged object has no CarMovement, so callers
// check before use.
game::CarMovement* Car(GameHarness& h) {
    engine::GameObject* o = h.Engine().FindWithTag(game::Constants::Tags::PLAYER);
    return o ? o->GetComponent<game::CarMovement>() : nullptr;
}

void Finger(GameHarness& h, engine::PointerEvent::Phase phase, engine::Vec2 at) {
    h.Engine().FindSystem<engine::Input>()->PushPointer({kFinger, phase, at});
}

/// Holds the right half of the screen down.
void Hold(GameHarness& h, bool down) {
    const engine::Vec2 size = h.Engine().FindSystem<engine::Input>()->ScreenSize();
    Finger(h, down ? engine::PointerEvent::Phase::Down : engine::PointerEvent::Phase::Up,
           content::LevelRules::PressPoints::At(size, true));
}

/// A tap in the middle of what `o` covers on the screen.
void Tap(GameHarness& h, engine::GameObject& o) {
    // The bounds are read only after a layout pass, so the tap aims at where the element is now.
    h.Engine().FindSystem<engine::UiSystem>()->Layout(h.Engine());
    const engine::Vec2 at = o.GetComponent<engine::UiRect>()->ScreenBounds().Center();
    Finger(h, engine::PointerEvent::Phase::Down, at);
    // Down and Up are pushed two frames apart, so the press is seen by itself before the release
    // arrives.
    h.Run(2);
    Finger(h, engine::PointerEvent::Phase::Up, at);
    h.Run(2);
}

// The coach is looked up from the lose dialog towards its parents, so this gives null as long as
// the dialog's tag is not found.
CrashCoach* Coach(GameHarness& h) {
    engine::GameObject* dialog = h.Engine().FindWithTag(Screens::LOSE_DIALOG_TAG);
    return dialog ? dialog->GetComponentInParent<CrashCoach>() : nullptr;
}

/// Plays `drive` each frame until the lose dialog shows; false when it never does.
bool PlayUntilCrash(GameHarness& h, const std::function<void()>& drive) {
    // The drive runs before the check, so it is also called on the frame that ends the wait. The
    // limit is 1800 frames, 30 seconds at 60 a second.
    return h.RunUntil(
        [&] {
            drive();
            return h.Showing(Screens::LOSE_DIALOG_TAG);
        },
        60 * 30);
}

TEST(LoseCard, ComesInOverTheWreckAndTakesNoTapsUntilItShows) {
    GameHarness h(OneCorner());
    StartRace(h);
    ASSERT_TRUE(PlayUntilCrash(h, [] {})) << "the car never crashed";
    const double crash = h.Engine().GetTime().GameTime();
    engine::GameObject* dialog = h.Engine().FindWithTag(Screens::LOSE_DIALOG_TAG);
    ASSERT_NE(dialog, nullptr);
    // This lookup passes over inactive children, so null means the card that holds the button is
    // still switched off.
    auto* retry = dialog->GetComponentInChildren<engine::Button>();
    EXPECT_EQ(retry, nullptr) << "the card shows at the crash";
    EXPECT_FALSE(h.Showing(Screens::LOSE_PANEL_TAG));

    // Half a second on, still only the wreck behind a darkening backdrop.
    h.Run(30);
    EXPECT_FALSE(h.Showing(Screens::LOSE_PANEL_TAG));
    // Up to 60 more frames are allowed here, but the bounds below are tighter: 0.6 to 0.85 seconds
    // after the crash, about frames 36 to 51.
    ASSERT_TRUE(h.RunUntilShowing(Screens::LOSE_PANEL_TAG, 60));
    const double shown = h.Engine().GetTime().GameTime() - crash;
    EXPECT_GE(shown, 0.6);
    EXPECT_LE(shown, 0.85);
    retry = h.Engine().FindWithTag(Screens::LOSE_PANEL_TAG)->GetComponentInChildren<engine::Button>();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->interactable);
}

TEST(LoseCard, TheRetryButtonDoesNothingBeforeTheCardShows) {
    GameHarness h(OneCorner());
    StartRace(h);
    ASSERT_TRUE(PlayUntilCrash(h, [] {}));
    engine::GameObject* dialog = h.Engine().FindWithTag(Screens::LOSE_DIALOG_TAG);
    std::vector<engine::Button*> buttons;
    dialog->GetComponentsInChildren(buttons, /*includeInactive=*/true);
    // Exactly one button, inactive ones included, makes buttons[0] the retry button and keeps the
    // index in range.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FALSE(buttons[0]->interactable);
    // Counted before the click, so a restart would show as a higher number once the five frames
    // have run.
    const int loads = h.Engine().Scenes().LoadsCompleted();
    // Clicks the button directly instead of through a pointer, so the button itself has to refuse.
    buttons[0]->Click();
    h.Run(5);
    EXPECT_EQ(h.Engine().Scenes().LoadsCompleted(), loads)
        << "a click on the hidden card restarted the level";
}

// One way to take the corner and the cause the coach must name for it. A release angle of 0 means
// no press at all; above 0, the finger lifts once the car has swung that far.
struct Drive {
    const char* name;
    float releaseAfterDegrees;  ///< of swing; < 0 never lets go
    CrashCoach::Cause cause;
};
// GoogleTest finds this overload by its name and prints the case's name when a test fails.
void PrintTo(const Drive& d, std::ostream* os) {
    *os << d.name;
}

class Advice : public ::testing::TestWithParam<Drive> {};

TEST_P(Advice, SaysWhatWentWrong) {
    GameHarness h(OneCorner());
    StartRace(h);
    bool held = false, released = false;
    float lastYaw = 0.f, swept = 0.f;
    const Drive drive = GetParam();
    // Called once a frame until the lose dialog shows. It presses once when the post is near, adds
    // up how far the car turns while slinging, and lets go once if the case asks for it. The flags
    // outside the lambda carry that state from frame to frame.
    auto play = [&] {
        game::CarMovement* car = Car(h);
        auto* hook = car ? car->Object().GetComponent<game::Grappling>() : nullptr;
        if (!car || !hook || car->_isDestroyed) return;
        const engine::Transform& t = car->GetTransform();
        if (drive.releaseAfterDegrees == 0.f) return;  // never a press
        if (!held && hook->grapPoint) {
            const engine::Vec3 to = hook->grapPoint->GetTransform().Position() - t.Position();
            // Forward distance and angle must both fit. A post 20 ahead and 5 aside is too far; at
            // 14 ahead it is about 20 degrees off and the press goes down. The angle limit also
            // rules out a post already behind, whose forward distance is negative.
            if (glm::dot(to, t.Forward()) <= 15.f && engine::AngleBetween(t.Forward(), to) <= 80.f) {
                Hold(h, true);
                held = true;
            }
        }
        const float yaw = t.EulerAngles().y;
        // Takes the short way round, so crossing north does not count as a full turn: from 358 to
        // 3 the difference is -355, plus 180 wraps to 185, minus 180 leaves 5.
        if (car->_isSlinging) swept += std::fabs(engine::Wrap360(yaw - lastYaw + 180.f) - 180.f);
        // Updated on frames without a sling too, so the first slinging frame adds only its own
        // turn.
        lastYaw = yaw;
        if (held && !released && drive.releaseAfterDegrees > 0.f && swept >= drive.releaseAfterDegrees) {
            Hold(h, false);
            released = true;
        }
    };
    ASSERT_TRUE(PlayUntilCrash(h, play)) << "the car never crashed";
    CrashCoach* coach = Coach(h);
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(coach->Verdict(), drive.cause) << "swept " << swept;
    ASSERT_TRUE(coach->tip);
    // Compared with the coach's own text for the cause, so rewording the advice needs no change
    // here.
    EXPECT_EQ(coach->tip->GetText(), CrashCoach::Advice(drive.cause));
}

// The last argument names each case after its drive; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(OneCorner, Advice,
                         ::testing::Values(Drive{"NoPress", 0.f, CrashCoach::Cause::NoHook},
                                           Drive{"HeldOn", -1.f, CrashCoach::Cause::HeldTooLong},
                                           Drive{"LetGoEarly", 12.f, CrashCoach::Cause::LetGoEarly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartScreen, TheSettingsButtonsWorkThere) {
    GameHarness h(OneCorner());
    ASSERT_TRUE(h.RunUntilShowing(Screens::START_PANEL_TAG, 600));
    h.Run(2);
    engine::GameObject* gear = h.Engine().FindWithTag(Screens::SETTINGS_BUTTON_TAG);
    ASSERT_NE(gear, nullptr);
    auto* panel = gear->GetComponentInParent<game::SettingsPanel>();
    ASSERT_TRUE(panel && panel->_soundBtn && panel->_vibroBtn);
    game::GameManager* gm = GameHarness::Manager();
    // The test compares with the values found at the start, so it does not depend on which way the
    // settings begin.
    const bool sound = gm->isSound, vibro = gm->isVibro;

    Tap(h, *gear);
    EXPECT_TRUE(panel->_animator->GetBool(game::Constants::Animations::SETTINGS_SHOW))
        << "the gear did not open them";
    // Tap aims at the buttons' current place, so the panel gets half a second to arrive first.
    h.Run(30);  // slid in
    Tap(h, panel->_soundBtn->Object());
    EXPECT_NE(gm->isSound, sound) << "the sound button did nothing";
    Tap(h, panel->_vibroBtn->Object());
    EXPECT_NE(gm->isVibro, vibro) << "the vibration button did nothing";
    EXPECT_TRUE(h.Showing(Screens::START_PANEL_TAG)) << "a tap went through to the start screen";
}

// The rig gives the speed and the crash a feel: the lens widens as a boost starts and eases
// back, and the rig shakes at the crash and settles.
TEST(CameraRig, WidensAsABoostStartsAndEasesBack) {
    // The autopilot drives here because the test needs a boost, which a car left alone would not
    // reach before the wall.
    GameHarness::Options o = OneCorner();
    o.autopilot = true;
    GameHarness h(o);
    StartRace(h);
    game::CarMovement* car = Car(h);
    ASSERT_NE(car, nullptr);
    auto* rig = car->Object().GetComponentInChildren<content::ChaseRig>();
    ASSERT_TRUE(rig && rig->camera);
    const float base = rig->fieldOfView;
    float widest = 0.f;
    // The width is sampled before each frame runs, so the frame in which the speed first passes
    // the start speed ends the loop unsampled. Only the lens before the boost counts towards
    // widest.
    for (int i = 0; i < 60 * 20 && car->_currentSpeed <= car->_startSpeed; ++i) {
        widest = std::max(widest, rig->camera->fieldOfView - base);
        h.Run(1);
    }
    ASSERT_GT(car->_currentSpeed, car->_startSpeed) << "no boost";
    h.Run(6);
    EXPECT_EQ(widest, 0.f) << "the lens widened before the boost";
    EXPECT_GT(rig->camera->fieldOfView, base + 1.f) << "no kick at the boost";
    // With the six frames above, the lens has 66 frames from the boost to return to its resting
    // width.
    h.Run(60);
    EXPECT_NEAR(rig->camera->fieldOfView, base, 1e-3f) << "the kick did not ease back";
}

TEST(CameraRig, ShakesAtACrashAndSettles) {
    GameHarness h(OneCorner());
    StartRace(h);
    game::CarMovement* car = Car(h);
    ASSERT_NE(car, nullptr);
    auto* rig = car->Object().GetComponentInChildren<content::ChaseRig>();
    ASSERT_NE(rig, nullptr);
    // No press: the car drives on into the wall.
    ASSERT_TRUE(h.RunUntil([&] { return car->_isDestroyed; }, 60 * 30)) << "no crash";
    // Up and down and sideways; its reach ahead eases back to rest on its own.
    auto across = [&] {
        const engine::Vec3 p = rig->GetTransform().LocalPosition();
        return glm::length(engine::Vec2(p.x, p.y - rig->height));
    };
    float moved = 0.f;
    for (int i = 0; i < 20; ++i) {
        h.Run(1);
        // Keeps the peak over 20 frames, since a shake passes through its rest position and a
        // single sample could land there.
        moved = std::max(moved, across());
    }
    EXPECT_GT(moved, 0.2f) << "no shake at the crash";
    h.Run(60);
    EXPECT_NEAR(across(), 0.f, 1e-4f) << "the shake did not settle";
    h.Run(60);
    // The full rest position, reach ahead included, is checked last and with a looser tolerance,
    // because that part eases back more slowly than the shake.
    const engine::Vec3 rest{0.f, rig->height, rig->lookAhead};
    EXPECT_NEAR(glm::length(rig->GetTransform().LocalPosition() - rest), 0.f, 0.05f)
        << "the shake did not settle";
}

// In a window a player decides what follows a finish or a crash, but the built-in driver
// still starts each race by itself.
TEST(BuiltInDriver, PressesStartWhereNothingElseIsPressedForThePlayer) {
    GameHarness::Options o = OneCorner();
    o.autopilot = true;
    GameHarness h(o);
    content::RunDirector::Config window;
    window.pressStart = true;  // as the command line sets it for --autoplay in a window
    // The engine takes ownership of the director; the reference is kept to ask it at the end
    // whether it is done.
    auto& director = h.Engine().AddSystem(std::make_unique<content::RunDirector>(window));
    ASSERT_TRUE(
        h.RunUntil([] { return GameHarness::Manager() && GameHarness::Manager()->isGamePlaying; }, 600))
        << "the race never started";
    EXPECT_FALSE(h.Showing(Screens::START_PANEL_TAG));
    // A crash or a finish is left on the screen for the player.
    h.RunUntilShowing(Screens::FINISH_PANEL_TAG, 60 * 60);
    h.Run(120);
    EXPECT_TRUE(h.Showing(Screens::FINISH_PANEL_TAG));
    EXPECT_FALSE(director.Done());
}

}  // namespace
