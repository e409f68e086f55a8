#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Image;
class Slider;

/// Turns interface elements into quads of a UiDrawList. Solid colours and icons sample
/// the icon atlas (its white block for solids), so they share one texture.
class UiPainter {
public:
    /// `iconTexture` and `fontTexture` are texture ids in `list`.
    UiPainter(UiDrawList& list, int iconTexture, int fontTexture)
        : _list(list), _icons(iconTexture), _font(fontTexture) {}

    UiDrawList& List() { return _list; }
    int FontTexture() const { return _font; }
    /// An axis-aligned quad with its texture part (u0, v0, u1, v1).
    void Quad(const UiBounds& b, Vec4 uv, Vec4 color, int texture);
    /// A solid rectangle; with `radius` (pixels) > 0 its corners are quarter circles taken
    /// from the atlas's circle (`circleUv`), nine pieces in all.
    void Rounded(const UiBounds& b, float radius, Vec4 color, Vec4 whiteUv, Vec4 circleUv);
    /// An image in `b`: `uv` and `texture` say what it shows, `radius` rounds a solid one.
    /// Horizontal and vertical fills clip the pieces; a radial fill is a fan of triangles.
    void Fill(const Image& image, const UiBounds& b, Vec4 uv, int texture, Vec4 color, float radius,
              Vec4 circleUv);
    /// Glyph quads moved by `offset` pixels, in the font atlas.
    void Glyphs(const std::vector<GlyphQuad>& glyphs, Vec2 offset, Vec4 color);

private:
    struct Piece {
        UiBounds b;
        Vec4 uv;
    };
    /// At most nine pieces (a rounded rectangle), kept on the stack.
    struct PieceList {
        Piece items[9];
        int count = 0;
        void push_back(const Piece& p) { items[count++] = p; }
        Piece* begin() { return items; }
        Piece* end() { return items + count; }
    };
    void Pieces(const UiBounds& b, float radius, Vec4 uv, Vec4 circleUv, bool rounded, PieceList& out) const;
    void Radial(const UiBounds& b, Vec4 uv, float amount, bool counterClockwise, Vec4 color, int texture);

    UiDrawList& _list;
    int _icons;
    int _font;
};

}  // namespace engine
