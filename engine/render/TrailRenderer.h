#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/EffectBuilder.h"

namespace engine {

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

    /// Room for a couple of seconds of points from the start: a car's first skid mark
    /// allocates nothing in the race.
    TrailRenderer();

    /// Removes every point.
    void Clear();
    /// Points currently alive (the moving head not counted).
    size_t PointCount() const { return _points.size() - _first; }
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
    // Oldest first; the dead ones before _first are dropped in bulk now and then, so a
    // trail that has reached its length allocates nothing more.
    std::vector<Point> _points;
    size_t _first = 0;
    mutable std::vector<EffectBuilder::RibbonPoint> _strip;  // BuildGeometry's, kept for its memory
    bool _wasEmitting = false;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
