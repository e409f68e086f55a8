// Routing of pointers and keys to touch zones and buttons.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/platform/PointerIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchZone.h"

using namespace engine;
using Phase = PointerEvent::Phase;
using namespace tether::test;

namespace {

// The game's steering layout: the left and right halves, answering the arrow keys.
struct Zones : UiScene {
    std::vector<std::string> log;
    // These initialisers run in declaration order and call Zone while the object is still being
    // built. They come after `log` so that the vector the callbacks write to already exists.
    TouchZone& left = Zone("left", {0.f, 0.f}, {0.5f, 1.f}, InputKey::Left);
    TouchZone& right = Zone("right", {0.5f, 0.f}, {1.f, 1.f}, InputKey::Right);

    // The corners are fractions of the parent, so {0, 0} to {0.5, 1} is its left half at full
    // height. The callbacks capture `this`, so a Zones must stay where it was built. They also
    // keep `name` as a bare pointer, which the literals above outlive.
    TouchZone& Zone(const char* name, Vec2 from, Vec2 to, InputKey key) {
        UiRect& r = Box(name);
        r.Stretch(from, to);
        TouchZone& z = r.Object().AddComponent<TouchZone>();
        z.key = key;
        z.onPress.Add([this, name] { log.push_back(std::string(name) + " press"); });
        z.onRelease.Add([this, name] { log.push_back(std::string(name) + " release"); });
        return z;
    }
};

// The two points fall in different halves only while the scene is more than 200 and less than 880
// wide in pointer units: 100 must lie left of the middle and 440 right of it.
const Vec2 kLeftHalf{100.f, 500.f}, kRightHalf{440.f, 500.f};

}  // namespace

TEST(TouchZone, AFingerHoldsTheZoneItWentDownInUntilItLifts) {
    struct Case {
        const char* name;
        int pointer;
        Vec2 down, moveTo, up;
        bool leftHeld;  // which zone the press holds
    } cases[] = {
        {"finger on the left, lifted there", 3, kLeftHalf, kLeftHalf, kLeftHalf, true},
        {"finger on the left, slid to the right", 3, kLeftHalf, kRightHalf, kRightHalf, true},
        {"finger on the right, slid to the left", 7, kRightHalf, kLeftHalf, kLeftHalf, false},
        {"the mouse presses like a finger", -1, kLeftHalf, kRightHalf, kRightHalf, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zones s;
        s.Pointer(c.pointer, Phase::Down, c.down);
        s.Frame();
        // The zone is picked by where the press began, not by where the finger ends up, so the
        // same two references serve the move and the lift.
        TouchZone& held = c.leftHeld ? s.left : s.right;
        TouchZone& other = c.leftHeld ? s.right : s.left;
        EXPECT_TRUE(held.IsPressed());
        EXPECT_FALSE(other.IsPressed());
        s.Pointer(c.pointer, Phase::Move, c.moveTo);
        s.Frame();
        EXPECT_TRUE(held.IsPressed());
        EXPECT_FALSE(other.IsPressed());
        s.Pointer(c.pointer, Phase::Up, c.up);
        s.Frame();
        EXPECT_FALSE(held.IsPressed());
        EXPECT_FALSE(other.IsPressed());
        const std::string side = c.leftHeld ? "left" : "right";
        // The whole log is compared, so sliding across the middle must add nothing: no press on
        // the other side and no second press on the first.
        EXPECT_EQ(s.log, (std::vector<std::string>{side + " press", side + " release"}));
    }
}

// Holds are kept by pointer id. If the lift were matched by position instead, finger 2 going up
// over the left half would release the left zone and leave the right one stuck.
TEST(TouchZone, TwoFingersHoldBothZonesAndEachLiftReleasesItsOwn) {
    Zones s;
    s.Pointer(1, Phase::Down, kLeftHalf);
    s.Pointer(2, Phase::Down, kRightHalf);
    s.Frame();
    EXPECT_TRUE(s.left.IsPressed() && s.right.IsPressed());
    s.Pointer(2, Phase::Up, kLeftHalf);  // lifted over the other half: still its own zone
    s.Frame();
    EXPECT_TRUE(s.left.IsPressed());
    EXPECT_FALSE(s.right.IsPressed());
}

// Each ordered pair of different pressers shares the left zone with a key and a scripted Press, so
// four holds are active at once. With five distinct ids that makes 5 x 5 - 5 = 20 pairs, and each
// pair runs both ways round, so either one may be the last to let go.
TEST(TouchZone, EveryKindOfPresserHoldsTheZoneByItsOwnIdAndLetsGoOnlyOfItsOwnHold) {
    const int pressers[] = {PointerIds::kFirstFinger, PointerIds::kMouse, PointerIds::kDriver,
                            PointerIds::kScriptedLeft, PointerIds::kScriptedRight};
    for (int a : pressers)
        for (int b : pressers) {
            if (a == b) continue;
            SCOPED_TRACE(std::to_string(a) + " then " + std::to_string(b));
            Zones s;
            s.Pointer(a, Phase::Down, kLeftHalf);
            s.Pointer(b, Phase::Down, kLeftHalf);
            s.Key(InputKey::Left, true);
            s.left.Press();
            s.Frame();
            // Three of the four holds end in this frame. Only b's is left, and it alone must keep
            // the zone pressed.
            s.Pointer(a, Phase::Up, kLeftHalf);
            s.Key(InputKey::Left, false);
            s.left.Release();
            s.Frame();
            EXPECT_TRUE(s.left.IsHeldBy(b));  // the others' lifts were not b's
            EXPECT_FALSE(s.left.IsHeldBy(a));
            s.Pointer(b, Phase::Up, kLeftHalf);
            s.Frame();
            EXPECT_FALSE(s.left.IsPressed());
            // The callbacks mark the zone's first hold and its last release, not the single holds:
            // four holds come and go but just one press and one release are logged.
            EXPECT_EQ(s.log, (std::vector<std::string>{"left press", "left release"}));
        }
}

TEST(TouchZone, ArrowKeysPressAndReleaseTheirZone) {
    Zones s;
    s.Key(InputKey::Left, true);
    s.Frame();
    EXPECT_TRUE(s.left.IsPressed());
    EXPECT_FALSE(s.right.IsPressed());
    s.Key(InputKey::Left, true);  // a repeated key-down holds once
    s.Key(InputKey::Right, true);
    s.Key(InputKey::Left, false);
    // All three key events are handled within this one frame. Had the repeated key-down counted as
    // a second hold, the single key-up would leave the left zone pressed.
    s.Frame();
    EXPECT_FALSE(s.left.IsPressed());
    EXPECT_TRUE(s.right.IsPressed());
    // The right press comes before the left release because events queued for one frame are
    // handled in the order they arrived.
    EXPECT_EQ(s.log, (std::vector<std::string>{"left press", "right press", "left release"}));
}

TEST(TouchZone, AZoneHiddenWhileHeldLetsGo) {
    Zones s;
    s.Pointer(1, Phase::Down, kLeftHalf);
    s.Frame();
    s.left.Object().SetActive(false);
    // No frame runs between hiding the zone and this check, so the hold must end inside SetActive
    // and not at the next update.
    EXPECT_FALSE(s.left.IsPressed());
    // The finger is still down when the zone comes back, yet it does not take hold again: the log
    // below has only one press.
    s.left.Object().SetActive(true);
    s.Pointer(1, Phase::Up, kLeftHalf);  // the old finger lifting later changes nothing
    s.Frame();
    EXPECT_EQ(s.log, (std::vector<std::string>{"left press", "left release"}));
}

TEST(TouchZone, AZoneDestroyedWhileHeldSaysNothing) {
    Zones s;
    s.Pointer(1, Phase::Down, kLeftHalf);
    s.Frame();
    // From the next frame on `s.left` refers to an object that is gone, so the rest of the test
    // reads only the log. Destruction differs from hiding here, as no release is logged.
    s.engine.Destroy(s.left.Object());
    s.Frame();  // the scene's objects go at the end of the frame
    s.Pointer(1, Phase::Up, kLeftHalf);
    s.Frame();
    EXPECT_EQ(s.log, (std::vector<std::string>{"left press"}));
}

TEST(Button, AClickOnAButtonAboveAZoneGoesToTheButtonOnly) {
    Zones s;
    UiRect& r = s.Box("settings");
    // The button covers 20 to 100 on both axes, from an offset of 20 and a size of 80, so the
    // press at 60, 60 lands in its middle and also inside the left zone.
    r.Place({0.f, 0.f}, {80.f, 80.f}, {20.f, 20.f});
    Button& b = r.Object().AddComponent<Button>();
    // Zones drawn over the button (moved to the end of the tree) still lose to it.
    for (TouchZone* z : {&s.left, &s.right}) {
        z->Object().transform.SetParent(nullptr, false);
        z->Object().transform.SetParent(&s.root.transform, false);
    }
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    const Vec2 onButton{60.f, 60.f};
    s.Pointer(4, Phase::Down, onButton);
    s.Frame();
    EXPECT_TRUE(b.IsPressed());
    EXPECT_FALSE(s.left.IsPressed());
    s.Pointer(4, Phase::Up, onButton);
    s.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.IsPressed());
    // An empty log shows that the zones heard neither the press nor the release, which checking
    // IsPressed between the frames could miss.
    EXPECT_TRUE(s.log.empty());
}

TEST(Button, OnlyAReleaseOverTheButtonClicks) {
    struct Case {
        Vec2 up;
        int clicks;
    } cases[] = {{{60.f, 60.f}, 1}, {{98.f, 98.f}, 1}, {{300.f, 600.f}, 0}};  // the middle, the edge, away
    for (const Case& c : cases) {
        UiScene s;
        UiRect& r = s.Box("button");
        r.Place({0.f, 0.f}, {80.f, 80.f}, {20.f, 20.f});
        Button& b = r.Object().AddComponent<Button>();
        int clicks = 0;
        b.AddListener([&] { ++clicks; });
        s.Pointer(1, Phase::Down, {60.f, 60.f});
        s.Frame();
        s.Pointer(1, Phase::Move, c.up);
        s.Frame();
        // `clicks` also tells whether the pointer is still over the button. Sliding out to 300,
        // 600 ends the pressed look before the finger lifts, while 98, 98 is still inside the edge
        // at 100.
        EXPECT_EQ(b.IsPressed(), c.clicks == 1);
        s.Pointer(1, Phase::Up, c.up);
        s.Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Click is called directly, with no pointer or frame, so `interactable` must be checked inside
// Click itself and not only where pointers are routed.
TEST(Button, ClickRunsTheListenersInOrderUnlessNotInteractable) {
    UiScene s;
    Button& b = s.Box("button").Object().AddComponent<Button>();
    std::vector<int> order;
    b.AddListener([&] { order.push_back(1); });
    b.AddListener([&] { order.push_back(2); });
    b.Click();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    b.interactable = false;
    b.Click();
    EXPECT_EQ(order.size(), 2u);
}

TEST(Button, ABlockingImageKeepsPressesFromWhatLiesBelow) {
    Zones s;
    UiRect& dialog = s.Box("dialog");
    dialog.Stretch();
    // The dialog has no button or zone of its own. The flag on its image is what makes it swallow
    // the press.
    dialog.Object().AddComponent<Image>().blocksPointer = true;
    s.Pointer(1, Phase::Down, kLeftHalf);
    s.Frame();
    EXPECT_FALSE(s.left.IsPressed());
    // ZoneAt obeys the same blocking as a real press: it finds nothing under the dialog, and finds
    // the left zone again once the dialog is hidden.
    EXPECT_EQ(s.ui.ZoneAt(kLeftHalf), nullptr);
    dialog.Object().SetActive(false);
    s.Frame();
    EXPECT_EQ(s.ui.ZoneAt(kLeftHalf), &s.left);
}

TEST(UiSystem, TheBackKeyRunsTheBackCallbacks) {
    UiScene s;
    int backs = 0;
    s.ui.onBack.Add([&] { ++backs; });
    s.Key(InputKey::Back, true);
    // Down and up arrive in the same frame and must give one callback between them, so the pair
    // counts as a single Back.
    s.Key(InputKey::Back, false);
    s.Frame();
    EXPECT_EQ(backs, 1);
}

// The boxes are created in the order lower, backdrop, upper, and that order decides which is on
// top. A key has no position, so a backdrop cuts off the buttons below it wherever they sit on the
// screen.
TEST(Button, AHotkeyClicksTheTopmostShownButtonAndABackdropHidesTheOnesBelow) {
    struct Case {
        const char* name;
        bool backdrop;  // a blocking image between the two buttons
        bool topShown;  // the upper button's object is active
        InputKey key;
        int lowerClicks, upperClicks;
        bool leftZonePressed;
    } cases[] = {
        {"the upper button takes its key", false, true, InputKey::Pause, 0, 1, false},
        {"a hidden button leaves the key to the one below", false, false, InputKey::Pause, 1, 0, false},
        {"a backdrop hides the button below", true, false, InputKey::Pause, 0, 0, false},
        {"a Left hotkey is taken from the zone", false, true, InputKey::Left, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zones s;
        int lower = 0, upper = 0;
        UiRect& lowRect = s.Box("lower");
        // The buttons are centred at 0.2 and 0.8 of the height so that they do not overlap. The
        // choice between them then rests on their order and not on one covering the other.
        lowRect.Place({0.5f, 0.2f}, {100, 60});
        Button& low = lowRect.Object().AddComponent<Button>();
        low.key = InputKey::Pause;
        low.AddListener([&] { ++lower; });
        if (c.backdrop) {
            UiRect& b = s.Box("backdrop");
            b.Stretch();
            b.Object().AddComponent<Image>(Sprite::Solid(), Vec4(0, 0, 0, 0.5f)).blocksPointer = true;
        }
        UiRect& upRect = s.Box("upper");
        upRect.Place({0.5f, 0.8f}, {100, 60});
        Button& up = upRect.Object().AddComponent<Button>();
        // In the Left row the upper button shares its key with the left zone, to show that the
        // button takes the key first. The lower button keeps Pause and so stays silent in that
        // row.
        up.key = c.key == InputKey::Left ? InputKey::Left : InputKey::Pause;
        up.AddListener([&] { ++upper; });
        upRect.Object().SetActive(c.topShown);
        s.Frame();
        s.Key(c.key, true);
        s.Frame();
        EXPECT_EQ(lower, c.lowerClicks);
        // The Left row expects one click on the upper button. That figure is set here, and the
        // table's upperClicks is used only for the Pause rows.
        EXPECT_EQ(upper, c.key == InputKey::Left ? 1 : c.upperClicks);
        EXPECT_EQ(s.left.IsPressed(), c.leftZonePressed);
    }
}

// A lock treats the two directions differently: a release is held back and delivered on unlocking,
// while a press made during the lock is dropped for good.
TEST(TouchZone, ALockedZoneTakesNoPressAndHoldsItsReleaseUntilUnlocked) {
    Zones s;
    s.Pointer(3, Phase::Down, kLeftHalf);
    s.Frame();
    ASSERT_TRUE(s.left.IsPressed());
    // The left zone is locked while held and the right one while free, so one pass covers both a
    // release and a press that arrive during the lock.
    s.left.SetLocked(true);
    s.right.SetLocked(true);
    s.Pointer(3, Phase::Up, kLeftHalf);
    s.Pointer(4, Phase::Down, kRightHalf);
    s.Key(InputKey::Right, true);
    s.Frame();
    EXPECT_TRUE(s.left.IsPressed()) << "a release reached the game while locked";
    EXPECT_FALSE(s.right.IsPressed()) << "a press reached the game while locked";
    EXPECT_EQ(s.log, (std::vector<std::string>{"left press"}));
    s.left.SetLocked(false);
    s.right.SetLocked(false);
    // No frame has run since the unlock, so SetLocked(false) itself delivers the waiting release.
    EXPECT_FALSE(s.left.IsPressed());
    // Finger 4 and the Right key are both still down at this point, but no right press appears:
    // unlocking does not replay what was dropped.
    EXPECT_EQ(s.log, (std::vector<std::string>{"left press", "left release"}));
}
