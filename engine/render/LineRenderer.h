#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class EffectBuilder;
class RenderSystem;

/// A line through a few points (a rope is two), drawn as a flat strip of `width` that
/// turns its face to the camera. Unlit.
class LineRenderer : public Component {
public:
    float width = 0.1f;
    Vec4 color{1.f};
    /// Points are world positions; otherwise they are local to this object.
    bool useWorldSpace = true;

    LineRenderer() { _points.reserve(2); }  // a rope's two points, so throwing one allocates nothing

    /// 0 hides the line; a rope uses 2. New points start at the origin.
    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Ignored for an index outside [0, PositionCount()).
    void SetPosition(int index, const Vec3& point);
    Vec3 GetPosition(int index) const;

    /// Appends the strip's triangles; `world` places local points.
    void BuildGeometry(EffectBuilder& out, const Mat4& world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec3> _points;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
