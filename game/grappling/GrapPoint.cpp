/*
 * Swaps the renderer's material between the active and inactive looks, starting with the inactive
 * one.
 */
#include "game/grappling/GrapPoint.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void GrapPoint::OnStart() {
    if (_meshRenderer) _meshRenderer->material = unactive;
}

void GrapPoint::SetMaterial(bool active) {
    if (_meshRenderer) _meshRenderer->material = active ? _active : unactive;
}

}  // namespace game
