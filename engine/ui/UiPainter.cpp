/*
 * Turns rectangles, rounded boxes, partly filled pictures and glyphs into textured quads appended
 * to one draw list. Filled and rounded shapes are first split into pieces that carry their own
 * texture coordinates, then clipped and sent through Quad, which drops what would not show. Radial
 * fills go to the list directly as triangles. Positions are screen pixels with y down, and quads
 * land in call order, so later calls draw on top.
 */
#include "engine/ui/internal/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Cuts a piece to [lo, hi] on one axis, moving its texture coordinates along.
bool ClipAxis(UiBounds& b, Vec4& uv, int axis, float lo, float hi) {
    const float b0 = b.min[axis], b1 = b.max[axis];
    const float c0 = std::max(b0, lo), c1 = std::min(b1, hi);
    // Nothing of the piece lies inside the range. The caller must then skip it, since b and uv are
    // left unclipped.
    if (c1 <= c0) return false;
    const float u0 = uv[axis], u1 = uv[axis + 2];
    const float span = b1 - b0;
    // Texture coordinates move in proportion: a piece from 0 to 10 with u from 0 to 1, cut to [0,
    // 4], ends at u 0.4. Both ends are worked out from the old bounds before these are
    // overwritten.
    auto at = [&](float x) { return span > 0.f ? u0 + (x - b0) / span * (u1 - u0) : u0; };
    uv[axis] = at(c0);
    uv[axis + 2] = at(c1);
    b.min[axis] = c0;
    b.max[axis] = c1;
    return true;
}

}  // namespace

void UiPainter::Quad(const UiBounds& b, Vec4 uv, Vec4 color, int texture) {
    if (b.Width() <= 0.f || b.Height() <= 0.f || color.a <= 0.f) return;
    const Vec2 p[4] = {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    _list.AddQuad(p, t, color, texture);
}

void UiPainter::Pieces(const UiBounds& b, float radius, Vec4 uv, Vec4 circleUv, bool rounded,
                       PieceList& out) const {
    // Opposite corners may meet but not overlap: a 100 × 40 box asked for radius 50 gets 20. Its
    // middle row then has no height and is skipped below, leaving six pieces.
    radius = std::min(radius, std::min(b.Width(), b.Height()) * 0.5f);
    if (!rounded || radius <= 0.5f) {
        out.push_back({b, uv});
        return;
    }
    // Nine pieces: the corners are the circle's quarters, the edges and the middle
    // stretch its centre lines.
    const float xs[4] = {b.min.x, b.min.x + radius, b.max.x - radius, b.max.x};
    const float ys[4] = {b.min.y, b.min.y + radius, b.max.y - radius, b.max.y};
    const float uc = (circleUv.x + circleUv.z) * 0.5f, vc = (circleUv.y + circleUv.w) * 0.5f;
    // The centre appears twice, so the middle column samples a single line of the circle however
    // wide it is stretched, while the outer columns take its left and right halves. Here `uv` is
    // not used; it serves only the square case above.
    const float us[4] = {circleUv.x, uc, uc, circleUv.z};
    const float vs[4] = {circleUv.y, vc, vc, circleUv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            UiBounds piece{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            if (piece.Width() <= 0.f || piece.Height() <= 0.f) continue;
            out.push_back({piece, {us[col], vs[row], us[col + 1], vs[row + 1]}});
        }
}

void UiPainter::Rounded(const UiBounds& b, float radius, Vec4 color, Vec4 whiteUv, Vec4 circleUv) {
    PieceList pieces;
    Pieces(b, radius, whiteUv, circleUv, true, pieces);
    for (auto& p : pieces) Quad(p.b, p.uv, color, _icons);
}

void UiPainter::Fill(const Image& image, const UiBounds& b, Vec4 uv, int texture, Vec4 color, float radius,
                     Vec4 circleUv) {
    const float amount = std::clamp(image.fillAmount, 0.f, 1.f);
    if (amount <= 0.f || color.a <= 0.f) return;
    // A partial radial fill ignores the corner radius. At a full amount the picture takes the
    // ordinary path below, corners included.
    if (image.fillMethod == FillMethod::Radial && amount < 1.f) {
        Radial(b, uv, amount, image.fillFromEnd, color, texture);
        return;
    }
    PieceList pieces;
    Pieces(b, radius, uv, circleUv, radius > 0.f, pieces);
    for (Piece& p : pieces) {
        if (amount < 1.f) {
            if (image.fillMethod == FillMethod::Horizontal) {
                const float w = b.Width() * amount;
                // The limits come from the whole rectangle, not the piece: at amount 0.25 a 200
                // pixel bar keeps its first 50 pixels, and pieces beyond them drop out.
                bool keep = image.fillFromEnd ? ClipAxis(p.b, p.uv, 0, b.max.x - w, b.max.x)
                                              : ClipAxis(p.b, p.uv, 0, b.min.x, b.min.x + w);
                if (!keep) continue;
            } else {
                const float h = b.Height() * amount;
                // y runs down, so filling from the bottom keeps the range that ends at max.y.
                bool keep = image.fillFromEnd ? ClipAxis(p.b, p.uv, 1, b.min.y, b.min.y + h)
                                              : ClipAxis(p.b, p.uv, 1, b.max.y - h, b.max.y);
                if (!keep) continue;
            }
        }
        Quad(p.b, p.uv, color, texture);
    }
}

void UiPainter::Radial(const UiBounds& b, Vec4 uv, float amount, bool counterClockwise, Vec4 color,
                       int texture) {
    // Angles run clockwise on screen from twelve o'clock and are measured in the unit
    // square, so the eight octants end exactly at the corners and edge midpoints: each
    // octant's rim lies on one edge and one triangle fills it.
    const Vec2 center = b.Center(), half = b.Size() * 0.5f;
    auto rim = [&](float degrees) {
        const float r = engine::Radians(degrees);
        Vec2 d(std::sin(r), -std::cos(r));
        if (counterClockwise) d.x = -d.x;
        // Dividing by the larger component pushes the direction out to the edge of the unit
        // square: 45 degrees gives (0.71, -0.71), which becomes the corner (1, -1).
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return center + d * half;
    };
    auto uvAt = [&](Vec2 p) {
        Vec2 t = (p - b.min) / b.Size();
        return Vec2(uv.x + t.x * (uv.z - uv.x), uv.y + t.y * (uv.w - uv.y));
    };
    const float sweep = amount * 360.f;
    for (int octant = 0; octant < 8; ++octant) {
        const float a0 = 45.f * static_cast<float>(octant);
        if (a0 >= sweep) break;
        // The last octant is cut short: amount 0.3 sweeps 108 degrees, drawn as 0 to 45, 45 to 90
        // and 90 to 108.
        const float a1 = std::min(a0 + 45.f, sweep);
        const Vec2 p0 = rim(a0), p1 = rim(a1);
        // The list takes quads, so the last corner is repeated to make a triangle.
        const Vec2 p[4] = {center, p0, p1, p1};
        const Vec2 t[4] = {uvAt(center), uvAt(p0), uvAt(p1), uvAt(p1)};
        _list.AddQuad(p, t, color, texture);
    }
}

void UiPainter::Glyphs(const std::vector<GlyphQuad>& glyphs, Vec2 offset, Vec4 color) {
    if (color.a <= 0.f) return;
    for (const GlyphQuad& g : glyphs)
        Quad({g.p0 + offset, g.p1 + offset}, {g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y}, color, _font);
}

}  // namespace engine
