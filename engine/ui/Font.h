#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiBounds.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// One glyph to draw: a screen rectangle and its part of the font atlas.
struct GlyphQuad {
    Vec2 p0, p1;  ///< top left and bottom right, screen pixels
    Vec2 uv0, uv1;
};

/// A TrueType font (read at run time) and its glyph atlas: a one-channel texture to which
/// each glyph is added, at the pixel size it is first drawn at, the first time it is
/// needed. Sizes are rounded to whole pixels (to 4 pixels above 32) so that scaled text
/// does not fill the atlas; above 96 pixels glyphs are drawn enlarged from 96.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasSize = 1024;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a .ttf file; false (and nothing drawn) when it is missing or not a font.
    bool Load(const std::string& path);
    bool LoadFromMemory(std::vector<uint8_t> data);
    bool Loaded() const;
    /// The characters of `utf8` (line breaks aside) that the font has no glyph for, in
    /// order, as UTF-32; empty when every one can be drawn.
    std::u32string MissingGlyphs(std::string_view utf8) const;

    struct LayoutOptions {
        float pixelSize = 32.f;  ///< em size in screen pixels
        TextAlign align = TextAlign::Center;
        VerticalAlign verticalAlign = VerticalAlign::Middle;
        float lineSpacing = 1.f;  ///< multiplies the font's line height
        float wrapWidth = 0.f;    ///< break lines between words to fit this width; 0: only at '\n'
        /// Above 0: each glyph comes grown by this many screen pixels all round (its
        /// outline, baked into the atlas as a glyph of its own), for drawing behind the
        /// plain glyphs in one layer.
        float outline = 0.f;
    };

    /// Distance between two baselines at `pixelSize`.
    float LineHeight(float pixelSize) const;
    /// Width of the widest line and height of the block of lines, in pixels.
    Vec2 Measure(std::string_view utf8, const LayoutOptions& options) const;
    /// Appends the glyphs of `utf8` laid out in `box`; adds missing glyphs to the atlas.
    void Layout(std::string_view utf8, const UiBounds& box, const LayoutOptions& options,
                std::vector<GlyphQuad>& out);
    /// The glyph atlas; its `version` increases whenever glyphs are added.
    const UiTexture& Atlas() const;
    /// Increases whenever the atlas is emptied (a new font, or no room left); glyph
    /// quads laid out before then point at glyphs that are gone.
    int Generation() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
