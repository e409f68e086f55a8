/*
 * Keeps the points of a trail and turns them into ribbon triangles. While enabled, the component
 * is registered with the RenderSystem, and after each frame's updates OnLateUpdate runs Simulate,
 * which ages the points, retires the expired ones and may add a new one. BuildGeometry only reads
 * the points. Both treat `_points` from `_first` on as the living part, oldest first.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/EffectBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr size_t kFirstCapacity = 256;  // points: a skid mark of a couple of seconds
}  // namespace

void TrailRenderer::Clear() {
    _points.clear();
    _first = 0;
}

// Ages before adding, so a new point starts at age 0. The order by age means that the expired
// points are all at the front.
void TrailRenderer::Simulate(float dt) {
    for (size_t i = _first; i < _points.size(); ++i) _points[i].age += dt;
    while (_first < _points.size() && _points[_first].age >= time) ++_first;
    if (_first == _points.size()) {
        _points.clear();
        _first = 0;
    } else if (_first >= 64 && _first * 2 >= _points.size()) {
        // Moving the rest down waits for 64 dead points that make up half the list, so its cost
        // stays small per point.
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_first));
        _first = 0;
    }
    if (!emitting) {
        _wasEmitting = false;
        return;
    }
    const Vec3 here = GetTransform().Position();
    const bool fresh = !_wasEmitting || _first == _points.size();
    // `fresh` is tested first: it covers the case of no living points, where `back()` must not be
    // read.
    if (fresh || glm::distance(_points.back().position, here) >= minVertexDistance) {
        const Vec3 s = GetTransform().LossyScale();
        const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        _points.push_back({here, width * scale, 0.f, fresh});
    }
    _wasEmitting = true;
}

void TrailRenderer::BuildGeometry(EffectBuilder& out, const Vec3& head) const {
    if (_first == _points.size() || time <= 0.f) return;
    const float tail = endWidth < 0.f ? width : endWidth;
    std::vector<EffectBuilder::RibbonPoint>& strip = _strip;
    strip.clear();
    auto flush = [&] {
        out.Ribbon(strip, alignment == Alignment::Flat);
        strip.clear();
    };
    for (size_t i = _first; i < _points.size(); ++i) {
        const Point& p = _points[i];
        if (p.startsRibbon) flush();
        const float life = std::clamp(1.f - p.age / time, 0.f, 1.f);
        // `p.width` already holds the object's scale, so only the taper's share is applied: width
        // 0.5, tail 0.1 and half a life give 0.3 / 0.5 = 0.6 of it.
        const float w = width > 0.f ? p.width * (tail + (width - tail) * life) / width : 0.f;
        strip.push_back({p.position, w, {color.r, color.g, color.b, color.a * life}});
    }
    // While emitting, the newest stretch runs on to where the object is drawn now.
    if (emitting && !strip.empty() && glm::distance(strip.back().position, head) > 1e-4f)
        strip.push_back({head, strip.back().width, strip.back().color});
    flush();
}

TrailRenderer::TrailRenderer() {
    _points.reserve(kFirstCapacity);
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
    if (_system && _system->Unseen()) return;  // nothing reads the points but the drawing
    Simulate(GetEngine().GetTime().DeltaTime());
}

}  // namespace engine
