/*
 * Computes distances from a point to basic shapes and combines or turns them, each function pure
 * and without shared state. An icon drawing calls these at every pixel, and the painter turns the
 * results into edge coverage, so zero must lie on the outline and the values must keep the scale
 * of icon units.
 */
#include "engine/ui/IconShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::icon_shapes {

float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    // With half (1, 0.5), radius 0.2 and p (1, 0) from the centre, q is (0.2, -0.3) and the result
    // 0.2 + 0 - 0.2 = 0, on the edge.
    Vec2 q = glm::abs(p - c) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

float Polygon(Vec2 p, const Vec2* v, size_t n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        // Each edge the point's ray crosses flips the sign, so an odd count means inside.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}
float Polygon(Vec2 p, std::initializer_list<Vec2> v) {
    return Polygon(p, v.begin(), v.size());
}

float Arc(Vec2 p, Vec2 c, float r, float w, float fromDeg, float toDeg) {
    Vec2 q = p - c;
    float a = Degrees(std::atan2(q.y, q.x));
    a = fromDeg + std::fmod(a - fromDeg + 720.f, 360.f);  // into [from, from + 360)
    if (a <= toDeg) return std::abs(glm::length(q) - r) - w;
    auto end = [&](float deg) {
        float rad = Radians(deg);
        return c + Vec2(std::cos(rad), std::sin(rad)) * r;
    };
    return std::min(glm::length(p - end(fromDeg)), glm::length(p - end(toDeg))) - w;
}

float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}

Vec2 Rotate(Vec2 p, float deg) {
    float r = Radians(deg), c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace engine::icon_shapes
