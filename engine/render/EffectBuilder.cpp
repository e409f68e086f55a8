/*
 * Appends coloured, textured triangles to the caller's vertex list. Billboard, GroundQuad and
 * Ribbon each work out four corners and pass them to Quad. The builder holds a reference to the
 * list, which must outlive it, and nothing is cleared between calls.
 */
#include "engine/render/EffectBuilder.h"

#include <cmath>

namespace engine {

void EffectBuilder::Quad(const Vec3 c[4], const Vec4 col[4]) {
    static const Vec2 kUv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run around
    // the edge; each quad adds six vertices.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) _out.push_back({c[i], col[i], kUv[i]});
}

void EffectBuilder::Billboard(const Vec3& center, float size, float angleDegrees, const Vec4& color) {
    const float a = glm::radians(angleDegrees), h = size * 0.5f;
    // Pulled toward the camera by its radius, a puff near the road is not cut in half by it.
    const Vec3 at = center + SafeNormalize(_eye - center) * h;
    // Turns both axes together: at 90 degrees r points along _up and u along minus _right.
    const Vec3 r = (_right * std::cos(a) + _up * std::sin(a)) * h;
    const Vec3 u = (_up * std::cos(a) - _right * std::sin(a)) * h;
    const Vec3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
    const Vec4 colors[4] = {color, color, color, color};
    Quad(corners, colors);
}

void EffectBuilder::GroundQuad(const Vec3& center, const Vec3& forward, Vec2 size, const Vec4& color) {
    Vec3 f = SafeNormalize(Vec3(forward.x, 0.f, forward.z));
    // A forward that points straight up or down leaves nothing once flattened, so a fixed heading
    // takes over.
    if (f == Vec3(0.f)) f = kForward;
    const Vec3 r = Vec3(f.z, 0.f, -f.x) * (size.x * 0.5f);
    const Vec3 l = f * (size.y * 0.5f);
    const Vec3 corners[4] = {center - r - l, center + r - l, center + r + l, center - r + l};
    const Vec4 colors[4] = {color, color, color, color};
    Quad(corners, colors);
}

void EffectBuilder::Ribbon(const std::vector<RibbonPoint>& pts, bool flat) {
    if (pts.size() < 2) return;
    std::vector<Vec3> sides(pts.size());
    Vec3 last = flat ? kRight : _right;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point spans its neighbours, and the end points use themselves for the
        // missing one. Of three points, the middle one looks from 0 to 2.
        const Vec3 a = pts[i > 0 ? i - 1 : i].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
        const Vec3 tangent = b - a;
        const Vec3 across = flat ? glm::cross(kUp, tangent) : glm::cross(tangent, _eye - pts[i].position);
        const Vec3 side = SafeNormalize(across);
        // A point where the strip doubles back has no direction of its own: keep the last one.
        if (side != Vec3(0.f)) last = side;
        sides[i] = last;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const RibbonPoint& p = pts[i];
        const RibbonPoint& q = pts[i + 1];
        // Neighbouring quads use the same side vector at their shared point, so the strip has no
        // gaps at bends.
        const Vec3 sp = sides[i] * (p.width * 0.5f), sq = sides[i + 1] * (q.width * 0.5f);
        const Vec3 corners[4] = {p.position - sp, p.position + sp, q.position + sq, q.position - sq};
        const Vec4 colors[4] = {p.color, p.color, q.color, q.color};
        Quad(corners, colors);
    }
}

}  // namespace engine
