/*
 * Scales an object up when it is enabled, eases it back and deactivates it after a wait.
 */
#include "content/scene/AutoHide.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace content {

void AutoHide::OnEnable() {
    _shown = 0.f;
    GetTransform().SetLocalScale(engine::Vec3(pop));
    StartRoutine(HideLater());
}

void AutoHide::OnUpdate() {
    _shown += GetEngine().GetTime().DeltaTime();
    // With pop 1.25 the scale is 1.125 after 0.125 s and 1 from 0.25 s on.
    float s = 1.f + (pop - 1.f) * std::max(0.f, 1.f - _shown / 0.25f);
    GetTransform().SetLocalScale(engine::Vec3(s, s, 1.f));
}

engine::Routine AutoHide::HideLater() {
    co_await engine::Wait(seconds);
    Object().SetActive(false);
}

}  // namespace content
