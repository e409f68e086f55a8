/*
 * Registers the shadow with the render system while enabled; with no such system, both calls do
 * nothing.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void BlobShadow::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
}

void BlobShadow::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace engine
