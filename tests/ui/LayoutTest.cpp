// Canvas scaling and rectangle layout: anchors, pivots, offsets, nesting, transforms.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace tether::test;

namespace {

// Edges are compared in screen pixels, with y growing downwards; the tolerance only absorbs float
// rounding.
void ExpectBounds(const UiBounds& b, Vec2 min, Vec2 max) {
    EXPECT_NEAR(b.min.x, min.x, 1e-3f);
    EXPECT_NEAR(b.min.y, min.y, 1e-3f);
    EXPECT_NEAR(b.max.x, max.x, 1e-3f);
    EXPECT_NEAR(b.max.y, max.y, 1e-3f);
}

}  // namespace

// The scale is the smaller of width / 540 and height / 960, and the reference size is the screen
// divided by it. For 1280 × 720 the ratios are 2.37 and 0.75, so 0.75 wins and the canvas measures
// 1706.667 × 960 units.
TEST(Canvas, ScalesByTheSmallerRatioOfScreenToReference) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 referenceSize;
    } cases[] = {
        {{540.f, 960.f}, 1.f, {540.f, 960.f}},         // the reference screen
        {{1080.f, 1920.f}, 2.f, {540.f, 960.f}},       // a phone at twice the size
        {{1280.f, 720.f}, 0.75f, {1706.667f, 960.f}},  // landscape desktop: full height, wider canvas
        {{1080.f, 2400.f}, 2.f, {540.f, 1200.f}},      // a tall phone: full width, taller canvas
    };
    for (const Case& c : cases) {
        UiScene s(c.screen);
        s.Frame();
        EXPECT_NEAR(s.canvas.ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.canvas.ReferenceSize().x, c.referenceSize.x, 0.01f);
        EXPECT_NEAR(s.canvas.ReferenceSize().y, c.referenceSize.y, 0.01f);
    }
}

TEST(UiRect, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        void (*set)(UiRect&);
        Vec2 min, max;  // on a 1080 × 1920 screen (scale 2)
    } cases[] = {
        {"top right corner box",
         [](UiRect& r) {
             // The box's own top right corner is what the offset moves: at scale 2 it lands on
             // (1040, 40), and 80 × 60 units reach 160 pixels left and 120 down from there.
             r.Place({1.f, 0.f}, {80.f, 60.f}, {-20.f, 20.f});
         },
         {1080.f - 200.f, 40.f},
         {1080.f - 40.f, 160.f}},
        {"centred box",
         [](UiRect& r) {
             r.Place({0.5f, 0.5f}, {100.f, 50.f});
         },
         {440.f, 910.f},
         {640.f, 1010.f}},
        {"left half",
         [](UiRect& r) {
             r.Stretch({0.f, 0.f}, {0.5f, 1.f});
         },
         {0.f, 0.f},
         {540.f, 1920.f}},
        {"bottom bar with insets",
         [](UiRect& r) {
             // Insets run left, top, right, bottom. Both anchors lie on the bottom edge, so the
             // top inset of -90 lifts the upper side by 180 pixels to 1740, while the bottom inset
             // of 10 raises the lower side to 1900.
             r.Stretch({0.f, 1.f}, {1.f, 1.f}, {10.f, -90.f, 10.f, 10.f});
         },
         {20.f, 1920.f - 180.f},
         {1060.f, 1900.f}},
        {"pivot at the bottom left",
         [](UiRect& r) {
             // The fields are set directly because this pivot differs from the anchor. The box
             // grows right and up from the screen's centre at (540, 960).
             r.anchorMin = r.anchorMax = {0.5f, 0.5f};
             r.pivot = {0.f, 1.f};
             r.sizeDelta = {10.f, 10.f};
         },
         {540.f, 940.f},
         {560.f, 960.f}},
    };
    for (const Case& c : cases) {
        UiScene s({1080.f, 1920.f});
        UiRect& r = s.Box(c.name);
        c.set(r);
        s.Frame();
        SCOPED_TRACE(c.name);
        ExpectBounds(r.ScreenBounds(), c.min, c.max);
    }
}

TEST(UiRect, NestsInsideItsParentAndFollowsTheTransform) {
    UiScene s;
    UiRect& panel = s.Box("panel");
    panel.Place({0.5f, 0.5f}, {200.f, 100.f});
    UiRect& child = s.Box("child", &panel.Object());
    child.Stretch({0.f, 0.f}, {1.f, 1.f}, {10.f, 10.f, 10.f, 10.f});
    s.Frame();
    // The panel spans 170 to 370 by 430 to 530; ten units come off each side.
    ExpectBounds(child.ScreenBounds(), {180.f, 440.f}, {360.f, 520.f});

    // Moving and scaling the panel's transform carries the child along.
    panel.Object().transform.SetLocalPosition({40.f, -20.f, 0.f});
    panel.Object().transform.SetLocalScale({0.5f, 0.5f, 1.f});
    s.Frame();
    ExpectBounds(panel.ScreenBounds(), {260.f, 435.f}, {360.f, 485.f});
    // The insets shrink with the panel: ten units at scale 0.5 are five pixels.
    ExpectBounds(child.ScreenBounds(), {265.f, 440.f}, {355.f, 480.f});
}

TEST(UiRect, HiddenPanelsAreNotLaidOutOrHit) {
    UiScene s;
    UiRect& panel = s.Box("panel");
    panel.Stretch();
    panel.Object().AddComponent<Button>();
    s.Frame();
    // Finding the button here first proves that the point hits it, so the null below can only come
    // from hiding the panel.
    EXPECT_NE(s.ui.ButtonAt({100.f, 100.f}), nullptr);
    panel.Object().SetActive(false);
    s.Frame();
    EXPECT_EQ(s.ui.ButtonAt({100.f, 100.f}), nullptr);
}

TEST(Canvas, KeepsClearOfTheScreensUnsafeEdgesUnlessToldToFillItAll) {
    struct Case {
        const char* name;
        bool fitSafeArea;
        Vec2 min, max;
        float scale;
    } cases[] = {
        {"in the safe area", true, {30.f, 90.f}, {1050.f, 1860.f}, 1770.f / 960.f},
        {"over the whole screen", false, {0.f, 0.f}, {1080.f, 1920.f}, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s({1080.f, 1920.f});
        // Both cases get the same insets, so the second shows that the flag alone ignores them.
        // The safe area is 1020 × 1770 pixels; its ratios are 1.889 and 1.844, and the smaller
        // one, 1770 / 960, becomes the scale.
        s.input.SetSafeAreaInsets({30.f, 90.f, 30.f, 60.f});  // left, top, right, bottom
        s.canvas.fitSafeArea = c.fitSafeArea;
        UiRect& all = s.Box("all");
        all.Stretch({0.f, 0.f}, {1.f, 1.f});
        s.Frame();
        ExpectBounds(all.ScreenBounds(), c.min, c.max);
        EXPECT_NEAR(s.canvas.ScaleFactor(), c.scale, 1e-4f);
    }
}
