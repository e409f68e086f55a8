#include "game/track/FinishTransparency.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"

namespace game {

void FinishTransparency::OnStart() {
    for (const auto& ref : _meshes)
        if (engine::MeshRenderer* renderer = ref.Get()) renderer->UniqueMaterial();
}

void FinishTransparency::OnUpdate() {
    SetTransperency();
}

void FinishTransparency::SetTransperency() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->isGameFinished) return;
    const float share = std::min(1.f, 2.f * GetEngine().GetTime().DeltaTime());
    for (const auto& ref : _meshes) {
        engine::MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        // Each mesh fades on its own copy, so a material shared with the rest of the
        // track keeps its look.
        engine::Material& material = renderer->UniqueMaterial();
        float a = material.color.a;
        a = a + (0.3f - a) * share;
        material.color = engine::Vec4(1.f, 1.f, 1.f, a);
    }
}

}  // namespace game
