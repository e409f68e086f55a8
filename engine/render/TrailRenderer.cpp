#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/EffectBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TrailRenderer::Clear() {
    _points.clear();
}

void TrailRenderer::Simulate(float dt) {
    for (Point& p : _points) p.age += dt;
    while (!_points.empty() && _points.front().age >= time) _points.pop_front();
    if (!emitting) {
        _wasEmitting = false;
        return;
    }
    const Vec3 here = GetTransform().Position();
    const bool fresh = !_wasEmitting || _points.empty();
    if (fresh || glm::distance(_points.back().position, here) >= minVertexDistance) {
        const Vec3 s = GetTransform().LossyScale();
        const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        _points.push_back({here, width * scale, 0.f, fresh});
    }
    _wasEmitting = true;
}

void TrailRenderer::BuildGeometry(EffectBuilder& out, const Vec3& head) const {
    if (_points.empty() || time <= 0.f) return;
    const float tail = endWidth < 0.f ? width : endWidth;
    std::vector<EffectBuilder::RibbonPoint> strip;
    auto flush = [&] {
        out.Ribbon(strip, alignment == Alignment::Flat);
        strip.clear();
    };
    for (const Point& p : _points) {
        if (p.startsRibbon) flush();
        const float life = std::clamp(1.f - p.age / time, 0.f, 1.f);
        const float w = width > 0.f ? p.width * (tail + (width - tail) * life) / width : 0.f;
        strip.push_back({p.position, w, {color.r, color.g, color.b, color.a * life}});
    }
    // While emitting, the newest stretch runs on to where the object is drawn now.
    if (emitting && !strip.empty() && glm::distance(strip.back().position, head) > 1e-4f)
        strip.push_back({head, strip.back().width, strip.back().color});
    flush();
}

void TrailRenderer::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
}

void TrailRenderer::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void TrailRenderer::OnLateUpdate() {
    Simulate(GetEngine().GetTime().DeltaTime());
}

}  // namespace engine
