#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class EffectBuilder;
class RenderSystem;

/// A ribbon left behind a moving object: while `emitting` it drops a point whenever the
/// object has moved `minVertexDistance`; every point fades out over `time` seconds of
/// scaled game time (so the marks freeze while the game is paused). Switching emitting
/// off leaves the marks already drawn to fade; switching it on again starts a new ribbon
/// rather than bridging the gap.
class TrailRenderer : public Component {
public:
    enum class Alignment {
        View,  ///< the ribbon turns its face to the camera
        Flat,  ///< the ribbon lies flat, facing up (skid marks on the road)
    };

    float time = 1.f;       ///< seconds each point lives
    float width = 0.5f;     ///< at the head, times the object's scale
    float endWidth = -1.f;  ///< at the tail; negative: the same as `width`
    Vec4 color{1.f};        ///< at the head; the alpha falls to 0 along the ribbon
    float minVertexDistance = 0.1f;
    Alignment alignment = Alignment::View;
    bool emitting = true;

    /// Removes every point.
    void Clear();
    /// Points currently alive (the moving head not counted).
    size_t PointCount() const { return _points.size(); }
    /// Ages the points by `dt` seconds and drops a new one where the object now stands;
    /// the component does this itself after each frame's updates, with the frame's scaled Δt.
    void Simulate(float dt);
    /// Appends the ribbon's triangles; `head` is where the object is drawn this frame.
    void BuildGeometry(EffectBuilder& out, const Vec3& head) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Point {
        Vec3 position;
        float width;
        float age;
        bool startsRibbon;
    };
    std::deque<Point> _points;
    bool _wasEmitting = false;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
