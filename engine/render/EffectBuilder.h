#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// Turns particles, trails and lines into world-space triangles facing the camera.
class EffectBuilder {
public:
    /// One point of a ribbon: where it is, how wide and which colour.
    struct RibbonPoint {
        Vec3 position;
        float width;
        Vec4 color;
    };

    /// `eye` is the camera position; `right` and `up` its world axes.
    EffectBuilder(std::vector<EffectVertex>& out, const Vec3& eye, const Vec3& right, const Vec3& up)
        : _out(out), _eye(eye), _right(right), _up(up) {}

    /// A square of side `size` facing the camera, turned by `angleDegrees` in its plane.
    void Billboard(const Vec3& center, float size, float angleDegrees, const Vec4& color);
    /// A flat rectangle lying on a horizontal plane, its length along `forward`.
    void GroundQuad(const Vec3& center, const Vec3& forward, Vec2 size, const Vec4& color);
    /// A strip through the points; `flat` lays it on the ground (skid marks), otherwise it
    /// turns its face to the camera (ropes, streaks).
    void Ribbon(const std::vector<RibbonPoint>& points, bool flat);

    const Vec3& Eye() const { return _eye; }

private:
    void Quad(const Vec3 corners[4], const Vec4 colors[4]);

    std::vector<EffectVertex>& _out;
    Vec3 _eye, _right, _up;
};

}  // namespace engine
