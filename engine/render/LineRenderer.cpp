/*
 * Holds a list of points and, on request, turns them into one open ribbon, being registered with
 * the RenderSystem from OnEnable until OnDisable.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/EffectBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0; growing from 2 to 3 keeps the first two points.
    _points.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0.f));
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
    if (index >= 0 && index < PositionCount()) _points[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    // A bad index gives the origin, indistinguishable from a real point there.
    return index >= 0 && index < PositionCount() ? _points[static_cast<size_t>(index)] : Vec3(0.f);
}

void LineRenderer::BuildGeometry(EffectBuilder& out, const Mat4& world) const {
    if (_points.size() < 2) return;
    std::vector<EffectBuilder::RibbonPoint> strip;
    strip.reserve(_points.size());
    // With w = 1, local points also take the translation in `world`.
    for (const Vec3& p : _points)
        strip.push_back({useWorldSpace ? p : Vec3(world * Vec4(p, 1.f)), width, color});
    out.Ribbon(strip, false);
}

void LineRenderer::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
}

void LineRenderer::OnDisable() {
    if (_system) _system->Remove(*this);
    // Forgetting the system makes a repeated OnDisable do nothing.
    _system = nullptr;
}

}  // namespace engine
