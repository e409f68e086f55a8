/*
 * Registers the canvas with the UiSystem while enabled and computes its scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0.f || reference.y <= 0.f) return 1.f;
    float s = std::min(screen.x / reference.x, screen.y / reference.y);
    // 1920 × 1080 against 540 × 960 gives min(3.56, 1.125) = 1.125; the floor keeps the result
    // positive for division.
    return s > 1e-4f ? s : 1e-4f;
}

void Canvas::OnEnable() {
    if (auto* ui = GetEngine().FindSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetEngine().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
