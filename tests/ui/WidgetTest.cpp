// Sliders, image fills, icons and the pressed look.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/IconShapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace tether::test;

namespace {

/// An icon of the test's own: a white square over most of its cell.
constexpr Icon kSquare = Icon::FirstGameIcon;
// The square covers 0.8 of the cell each way, so 0.64 of its area. The atlas tests below expect
// that share, and a change of size here must be carried over to them.
IconLayers DrawSquare(Vec2 p) {
    return {{icon_shapes::Box(p, {0.f, 0.f}, {0.8f, 0.8f}, 0.f), Vec4(1.f)}};
}

/// The share of opaque pixels in `icon`'s part of `t`.
float OpaqueShare(const UiTexture& t, const Vec4& uv) {
    // The rectangle holds its top left corner in x and y and its bottom right in z and w, as
    // fractions of the texture. It must span at least one pixel each way, because the count is
    // divided by its area.
    const int x0 = static_cast<int>(uv.x * t.width), y0 = static_cast<int>(uv.y * t.height);
    const int x1 = static_cast<int>(uv.z * t.width), y1 = static_cast<int>(uv.w * t.height);
    int opaque = 0;
    // Pixels take four bytes with alpha last, so the texture must have four channels. The
    // threshold of 200 leaves out the faint pixels of a soft edge.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            opaque += t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3] > 200;
    return static_cast<float>(opaque) / static_cast<float>((x1 - x0) * (y1 - y0));
}

}  // namespace

// Values are clamped into the range, and the normalized value is the share of the way through it:
// 15 in 10..20 gives 5 / 10 = 0.5. A range without width has no such share and must give 0 instead
// of dividing by zero.
TEST(Slider, KeepsItsValueBetweenMinimumAndMaximum) {
    struct Case {
        float min, max, set, value, normalized;
    } cases[] = {
        {0.f, 100.f, 40.f, 40.f, 0.4f}, {0.f, 100.f, 140.f, 100.f, 1.f}, {0.f, 100.f, -5.f, 0.f, 0.f},
        {10.f, 20.f, 15.f, 15.f, 0.5f}, {0.f, 0.f, 7.f, 0.f, 0.f},  // an empty chain: max 0 keeps 0
        {5.f, 2.f, 9.f, 5.f, 0.f},  // a maximum below the minimum counts as the minimum
    };
    // No frame is run, so the setters alone have to keep the value in range.
    for (const Case& c : cases) {
        Engine e;
        Slider& s = e.CreateObject().AddComponent<Slider>();
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s.NormalizedValue(), c.normalized);
    }
}

TEST(Slider, LoweringTheMaximumPullsTheValueDown) {
    Engine e;
    Slider& s = e.CreateObject().AddComponent<Slider>();
    s.SetMaxValue(100.f);
    s.SetValue(80.f);
    // The value is not set again after this, so changing the range must itself clamp the stored 80
    // to 30.
    s.SetMaxValue(30.f);
    EXPECT_FLOAT_EQ(s.Value(), 30.f);
}

// The value 50 of 200 fills a quarter of the bar. TriangleArea adds up overlapping triangles, so
// the fill counts on top of the bar beneath it: 8000 + 2000 = 10000.
TEST(Slider, TheFillCoversItsShareOfTheBar) {
    UiScene s;
    UiRect& r = s.Box("bar");
    r.Place({0.f, 0.f}, {400.f, 20.f});
    Slider& slider = r.Object().AddComponent<Slider>();
    slider.SetMaxValue(200.f);
    slider.SetValue(50.f);
    s.Frame();
    // Bar plus fill: 400 × 20 and a quarter of it.
    EXPECT_NEAR(TriangleArea(s.ui.DrawList()), 400.f * 20.f * 1.25f, 1.f);
}

TEST(Image, FillAmountCutsTheGeometry) {
    struct Case {
        const char* name;
        // Horizontal fills start at the left, vertical ones at the bottom, and radial ones at the
        // top, running clockwise around the centre.
        FillMethod method;
        // Starts from the opposite side, or turns a radial fill anticlockwise. A quarter from the
        // right therefore covers x from 150 to 200.
        bool fromEnd;
        float amount;
        UiBounds covered;  // bounds of what is drawn, in a 200 × 100 image at (0, 0)
        // Bounds alone cannot tell a triangle from a full quad. The radial eighth is the triangle
        // (100, 50), (100, 0), (0, 0): its bounds are 100 × 50 but its area is 2500. The eighth
        // ends at the image's corner, so the angle follows the image's proportions and is not 45
        // degrees in pixels.
        float area;
    } cases[] = {
        {"full", FillMethod::Horizontal, false, 1.f, {{0.f, 0.f}, {200.f, 100.f}}, 20000.f},
        {"left half", FillMethod::Horizontal, false, 0.5f, {{0.f, 0.f}, {100.f, 100.f}}, 10000.f},
        {"right quarter", FillMethod::Horizontal, true, 0.25f, {{150.f, 0.f}, {200.f, 100.f}}, 5000.f},
        {"bottom 30 %", FillMethod::Vertical, false, 0.3f, {{0.f, 70.f}, {200.f, 100.f}}, 6000.f},
        {"radial quarter: the top right",
         FillMethod::Radial,
         false,
         0.25f,
         {{100.f, 0.f}, {200.f, 50.f}},
         5000.f},
        {"radial half: the right side",
         FillMethod::Radial,
         false,
         0.5f,
         {{100.f, 0.f}, {200.f, 100.f}},
         10000.f},
        {"radial eighth backwards", FillMethod::Radial, true, 0.125f, {{0.f, 0.f}, {100.f, 50.f}}, 2500.f},
        {"empty", FillMethod::Horizontal, false, 0.f, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        UiRect& r = s.Box("image");
        r.Place({0.f, 0.f}, {200.f, 100.f});
        Image& image = r.Object().AddComponent<Image>(Sprite::FromIcon(Icon::Circle));
        image.fillMethod = c.method;
        image.fillFromEnd = c.fromEnd;
        image.fillAmount = c.amount;
        s.Frame();
        const UiDrawList& list = s.ui.DrawList();
        EXPECT_NEAR(TriangleArea(list), c.area, 0.5f);
        // With nothing drawn, VertexBounds would return its inverted starting box, which has no
        // meaningful edges to compare.
        if (c.area == 0.f) continue;
        const UiBounds drawn = VertexBounds(list, 4);
        EXPECT_NEAR(drawn.min.x, c.covered.min.x, 1e-3f);
        EXPECT_NEAR(drawn.min.y, c.covered.min.y, 1e-3f);
        EXPECT_NEAR(drawn.max.x, c.covered.max.x, 1e-3f);
        EXPECT_NEAR(drawn.max.y, c.covered.max.y, 1e-3f);
    }
}

TEST(Image, AHorizontalFillCutsTheTextureWithTheQuad) {
    UiScene s;
    UiRect& r = s.Box("image");
    r.Place({0.f, 0.f}, {200.f, 100.f});
    Image& image = r.Object().AddComponent<Image>(Sprite::FromIcon(Icon::Circle));
    image.fillAmount = 0.5f;
    s.Frame();
    const Vec4 uv = s.ui.Icons().Uv(Icon::Circle);
    float maxU = 0.f;
    for (const UiVertex& v : s.ui.DrawList().vertices) maxU = std::max(maxU, v.uv.x);
    // The right edge of the half quad must sample the middle of the icon's cell. If it still
    // reached uv.z, the whole picture would be squeezed into half the width.
    EXPECT_NEAR(maxU, (uv.x + uv.z) * 0.5f, 1e-5f);
}

TEST(Image, RoundedCornersKeepTheOutlineOfTheRectangle) {
    UiScene s;
    UiRect& r = s.Box("panel");
    r.Place({0.f, 0.f}, {300.f, 200.f}, {10.f, 10.f});
    Image& image = r.Object().AddComponent<Image>();
    image.cornerRadius = 24.f;
    s.Frame();
    const UiDrawList& list = s.ui.DrawList();
    EXPECT_EQ(list.indices.size(), 9u * 6u);  // nine pieces
    // The corner pieces are full 24 × 24 squares, so rounding takes nothing off the geometry: 2304
    // for the corners, 19392 for the edges and 38304 for the middle add up to 60000.
    EXPECT_NEAR(TriangleArea(list), 300.f * 200.f, 0.5f);
}

TEST(Image, SwappingTheSpriteChangesThePicture) {
    UiScene s;
    UiRect& r = s.Box("sound");
    r.Place({0.5f, 0.5f}, {64.f, 64.f});
    Button& b = r.Object().AddComponent<Button>();
    s.ui.AddIcon(kSquare, "square", &DrawSquare);
    r.Object().AddComponent<Image>(Sprite::FromIcon(Icon::Circle));
    const Sprite off = Sprite::FromIcon(kSquare);
    // The button was added before the image, so it must also find an image that arrives later. The
    // assertion stops the test before the pointer is used.
    ASSERT_NE(b.TargetImage(), nullptr);
    b.TargetImage()->sprite = off;
    s.Frame();
    const Vec4 uv = s.ui.Icons().Uv(kSquare);
    // One quad in all: the button adds no geometry of its own, and vertex 0 is the image's top
    // left corner.
    ASSERT_EQ(s.ui.DrawList().vertices.size(), 4u);
    EXPECT_FLOAT_EQ(s.ui.DrawList().vertices[0].uv.x, uv.x);
    EXPECT_FLOAT_EQ(s.ui.DrawList().vertices[0].uv.y, uv.y);
    EXPECT_TRUE(b.TargetImage()->sprite == off);
}

TEST(Image, ATextureOfTheGamesOwnIsRegisteredOnce) {
    UiScene s;
    auto tex = std::make_shared<UiTexture>();
    tex->width = tex->height = 2;
    tex->pixels.assign(16, 255);
    for (const char* name : {"a", "b"}) {
        UiRect& r = s.Box(name);
        r.Object().AddComponent<Image>(Sprite::FromTexture(tex));
    }
    s.Frame();
    // A texture registered again on each frame would only show up as an extra entry after a second
    // one.
    s.Frame();
    const UiDrawList& list = s.ui.DrawList();
    ASSERT_EQ(list.batches.size(), 1u);   // both quads in one batch of that texture
    EXPECT_EQ(list.textures.size(), 3u);  // icons, glyphs, the game's texture
    EXPECT_EQ(list.textures[static_cast<size_t>(list.batches[0].texture)].width, 2);
}

TEST(Button, HeldItShrinksAndDarkensItsImage) {
    UiScene s;
    UiRect& r = s.Box("button");
    r.Place({0.f, 0.f}, {100.f, 100.f});
    Button& b = r.Object().AddComponent<Button>();
    r.Object().AddComponent<Image>();
    // The press is queued before the first frame, so that single frame has to place the button,
    // find it under the pointer and paint it as held.
    s.Pointer(1, PointerEvent::Phase::Down, {50.f, 50.f});
    s.Frame();
    ASSERT_TRUE(b.IsPressed());
    EXPECT_NEAR(r.ScreenBounds().Width(), 100.f * b.pressedScale, 1e-3f);
    EXPECT_FLOAT_EQ(s.ui.DrawList().vertices[0].color.r, b.pressedTint.r);
}

TEST(IconAtlas, DrawsEachIconInTheCellOfItsNumberAndNothingElse) {
    // The highest number the atlas can hold, to check that its cell still lies within the texture.
    const Icon far = static_cast<Icon>(IconAtlas::kCapacity - 1);
    // The square is drawn under the last number and not under kSquare, whose cell must then stay
    // empty.
    IconAtlas atlas({{Icon::Circle, "circle", IconAtlas::EngineIcons()[0].draw}, {far, "far", &DrawSquare}});
    const UiTexture& t = atlas.Texture();
    EXPECT_NEAR(OpaqueShare(t, atlas.Uv(Icon::Circle)), engine::kPi / 4.f, 0.02f);  // a disc in its square
    EXPECT_NEAR(OpaqueShare(t, atlas.Uv(far)), 0.8f * 0.8f, 0.03f);
    EXPECT_EQ(OpaqueShare(t, atlas.Uv(kSquare)), 0.f);     // given no drawing
    EXPECT_EQ(OpaqueShare(t, atlas.Uv(Icon::None)), 1.f);  // the white block
}

TEST(IconAtlas, AnIconAddedAfterTheFirstFrameReachesTheDrawList) {
    UiScene s;
    UiRect& r = s.Box("image");
    r.Place({0.f, 0.f}, {100.f, 100.f});
    r.Object().AddComponent<Image>(Sprite::FromIcon(kSquare));
    // The icon is used here before it has a drawing, so the later AddIcon must also renew a
    // picture that a frame has already used.
    s.Frame();
    s.ui.AddIcon(kSquare, "square", &DrawSquare);
    s.Frame();
    const UiDrawList& list = s.ui.DrawList();
    ASSERT_FALSE(list.batches.empty());
    const UiTexture& drawn = list.textures[static_cast<size_t>(list.batches.back().texture)];
    EXPECT_NEAR(OpaqueShare(drawn, s.ui.Icons().Uv(kSquare)), 0.8f * 0.8f, 0.03f);
    // A second drawing of the same icon replaces the first.
    s.ui.AddIcon(kSquare, "square", IconAtlas::EngineIcons()[0].draw);
    // A drawing that was appended instead of replaced would make this 3.
    EXPECT_EQ(s.ui.IconDrawings().size(), 2u);
    // No frame has run since the replacement, so Icons() must already show it: the share goes from
    // the square's 0.64 to the disc's 0.785.
    EXPECT_NEAR(OpaqueShare(s.ui.Icons().Texture(), s.ui.Icons().Uv(kSquare)), engine::kPi / 4.f, 0.02f);
}

#if defined(TETHER_UI_WITH_RENDER)
#include "engine/render/RenderSystem.h"

namespace {
/// Stands for a GPU: takes frames and draws nothing.
class PretendGpu final : public RenderBackend {
public:
    bool HasGpu() const override { return true; }
    // Equal to the canvas's reference size, so the scale is 1 and the panel, half the screen each
    // way, measures 270 × 480 pixels.
    Vec2 ScreenSize() const override { return {540.f, 960.f}; }
    void Draw(const RenderFrame&) override {}
    CapturedImage Capture() override { return {}; }
};
}  // namespace

// The interface paints into the renderer's list when a renderer draws; with the null
// renderer nothing is painted, and input still finds its way (the layout is made for it).
TEST(UiSystem, PaintsIntoTheRenderersListOnlyWhenItDraws) {
    for (bool gpu : {true, false}) {
        SCOPED_TRACE(gpu ? "a renderer that draws" : "the null renderer");
        Engine e;
        e.AddSystem(std::make_unique<Input>());
        UiSystem& ui = e.AddSystem(std::make_unique<UiSystem>());
        RenderSystem& render =
            e.AddSystem(gpu ? std::make_unique<RenderSystem>(std::make_unique<PretendGpu>())
                            : RenderSystem::CreateNull());
        GameObject& root = e.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& panel = e.CreateObject("panel", &root.transform);
        panel.AddComponent<Image>();
        UiRect& rect = panel.AddComponent<UiRect>();
        // The panel covers x from 135 to 405 and y from 240 to 720, with the press at (270, 480)
        // in its centre.
        rect.Stretch({0.25f, 0.25f}, {0.75f, 0.75f});
        Button& button = panel.AddComponent<Button>();
        int clicks = 0;
        button.AddListener([&] { ++clicks; });
        // Lays the panel out before any pointer event; the press and the release then each get a
        // frame of their own.
        e.Frame(kFrame);
        auto& input = *e.FindSystem<Input>();
        input.PushPointer({0, PointerEvent::Phase::Down, {270.f, 480.f}});
        e.Frame(kFrame);
        input.PushPointer({0, PointerEvent::Phase::Up, {270.f, 480.f}});
        e.Frame(kFrame);
        EXPECT_EQ(clicks, 1);
        if (gpu) {
            // The addresses are compared because the interface must paint into the renderer's own
            // list, not into a copy.
            EXPECT_EQ(&ui.DrawList(), &render.Ui());
            EXPECT_NEAR(TriangleArea(render.Ui()), 270.f * 480.f, 1.f);  // the panel's quarter
        } else {
            EXPECT_EQ(TriangleArea(render.Ui()), 0.f);
        }
    }
}
#endif
