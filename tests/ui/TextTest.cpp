// Labels: glyphs from the DejaVu atlas land in the label's rectangle of the draw list.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestScene.h"
#include "engine/core/Fadeable.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace tether::test;

namespace {

Text& Label(const std::string& str, UiRect& rect) {
    Text& t = rect.Object().AddComponent<Text>(str);
    t.effect = TextEffect::None;
    return t;
}

}  // namespace

TEST(Text, AKnownStringRendersInsideItsRectangle) {
    UiScene s;
    UiRect& r = s.Box("label");
    r.Place({0.5f, 0.f}, {400.f, 80.f}, {0.f, 100.f});
    Text& t = Label("LEVEL 3", r);
    t.fontSize = 48.f;
    s.Frame();
    ASSERT_TRUE(s.ui.GetFont().Loaded());
    const UiDrawList& list = s.ui.DrawList();
    UiBounds glyphs = VertexBounds(list, 1);
    ASSERT_GT(glyphs.Width(), 100.f);  // seven glyphs of a 48 px font
    ASSERT_GT(glyphs.Height(), 20.f);
    const UiBounds& box = r.ScreenBounds();
    EXPECT_GE(glyphs.min.x, box.min.x);
    EXPECT_LE(glyphs.max.x, box.max.x);
    EXPECT_GE(glyphs.min.y, box.min.y);
    EXPECT_LE(glyphs.max.y, box.max.y);
    // Centred: equal margins left and right, within a pixel or two of side bearings.
    EXPECT_NEAR(glyphs.min.x - box.min.x, box.max.x - glyphs.max.x, 4.f);
    // The glyph pixels behind those quads were drawn into the atlas.
    int inked = 0;
    for (const UiTexture& tex : list.textures)
        if (tex.channels == 1)
            for (uint8_t p : tex.pixels) inked += p > 128;
    EXPECT_GT(inked, 500);
}

TEST(Text, LongerStringsMeasureWiderAndLargerFontsTaller) {
    UiScene s;
    UiRect& r = s.Box("label");
    Text& t = Label("GO", r);
    const Vec2 shortSize = t.PreferredSize();
    t.SetText("GO FASTER");
    const Vec2 longSize = t.PreferredSize();
    EXPECT_GT(shortSize.x, 10.f);
    EXPECT_GT(longSize.x, shortSize.x * 2.f);
    EXPECT_NEAR(longSize.y, shortSize.y, 1e-3f);
    t.fontSize *= 2.f;
    EXPECT_NEAR(t.PreferredSize().y, longSize.y * 2.f, 1.f);
    t.SetText("GO\nFASTER");
    EXPECT_GT(t.PreferredSize().y, longSize.y * 3.f);  // two lines at twice the size
}

TEST(Text, AlignmentPutsTheLineAgainstItsEdge) {
    struct Case {
        TextAlign align;
        bool atLeft, atRight;
    } cases[] = {
        {TextAlign::Left, true, false}, {TextAlign::Right, false, true}, {TextAlign::Center, false, false}};
    for (const Case& c : cases) {
        UiScene s;
        UiRect& r = s.Box("label");
        r.Place({0.5f, 0.5f}, {500.f, 100.f});
        Label("+35", r).alignment = c.align;
        s.Frame();
        const UiBounds glyphs = VertexBounds(s.ui.DrawList(), 1);
        const UiBounds& box = r.ScreenBounds();
        EXPECT_EQ(glyphs.min.x - box.min.x < 8.f, c.atLeft);
        EXPECT_EQ(box.max.x - glyphs.max.x < 8.f, c.atRight);
    }
}

// A shadow is a shifted copy behind the glyphs; an outline is one layer of grown glyphs,
// wider than each glyph by the outline on both sides.
TEST(Text, OutlineAndShadowDrawOneLayerBehindTheGlyphs) {
    for (TextEffect effect : {TextEffect::None, TextEffect::Shadow, TextEffect::Outline}) {
        SCOPED_TRACE(static_cast<int>(effect));
        UiScene s;
        Text& t = s.Box("label").Object().AddComponent<Text>("AB");
        t.effect = effect;
        s.Frame();
        const UiDrawList& list = s.ui.DrawList();
        size_t glyphQuads = 0;
        for (const UiBatch& b : list.batches)
            if (list.textures[static_cast<size_t>(b.texture)].channels == 1) glyphQuads += b.indexCount / 6;
        EXPECT_EQ(glyphQuads, effect == TextEffect::None ? 2u : 4u);
        if (effect != TextEffect::None) {
            // Quads in order: the layer behind ("A", "B"), then the text ("A", "B").
            auto width = [&](size_t quad) {
                float lo = 1e9f, hi = -1e9f;
                for (size_t v = 4 * quad; v < 4 * quad + 4; ++v)
                    lo = std::min(lo, list.vertices[v].position.x),
                    hi = std::max(hi, list.vertices[v].position.x);
                return hi - lo;
            };
            ASSERT_GE(list.vertices.size(), 16u);
            const float grown = effect == TextEffect::Outline ? 2.f * t.effectDistance : 0.f;
            EXPECT_NEAR(width(0), width(2) + grown, 1.01f);
        }
    }
}

TEST(Text, FadingChangesTheAlphaOfTheVertices) {
    UiScene s;
    UiRect& r = s.Box("label");
    Text& t = Label("A", r);
    Fadeable& f = t;
    f.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(f.Alpha(), 0.25f);
    s.Frame();
    ASSERT_FALSE(s.ui.DrawList().vertices.empty());
    for (const UiVertex& v : s.ui.DrawList().vertices) EXPECT_FLOAT_EQ(v.color.a, 0.25f);
}

TEST(Text, GlyphsStayDrawableWhenTheAtlasFillsUp) {
    UiScene s;
    UiRect& r = s.Box("label");
    r.Stretch();
    std::string all;
    for (char c = '!'; c <= '~'; ++c) all += c;
    Text& t = Label(all, r);
    t.wrap = true;
    // Each of these sizes needs a good part of the atlas, so it empties on the way.
    for (float size : {96.f, 88.f, 80.f, 72.f, 64.f}) {
        t.fontSize = size;
        s.Frame();
        const UiDrawList& list = s.ui.DrawList();
        size_t quads = 0;
        for (const UiBatch& b : list.batches) {
            const UiTexture& atlas = list.textures[static_cast<size_t>(b.texture)];
            if (atlas.channels != 1) continue;
            for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 6, ++quads) {
                const Vec2 uv0 = list.vertices[list.indices[i]].uv,
                           uv1 = list.vertices[list.indices[i + 2]].uv;
                int ink = 0;
                for (int y = static_cast<int>(uv0.y * atlas.height);
                     y < static_cast<int>(uv1.y * atlas.height); ++y)
                    for (int x = static_cast<int>(uv0.x * atlas.width);
                         x < static_cast<int>(uv1.x * atlas.width); ++x)
                        ink += atlas.pixels[static_cast<size_t>(y) * atlas.width + x];
                EXPECT_GT(ink, 0) << "size " << size << " glyph " << quads;
            }
        }
        EXPECT_EQ(quads, all.size()) << "size " << size;
    }
    EXPECT_GE(s.ui.GetFont().Generation(), 2);  // loaded, then emptied at least once
}
