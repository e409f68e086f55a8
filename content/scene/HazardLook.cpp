/*
 * Switches a wall between its idle and armed meshes by polling its own object's tag each frame.
 * While idle, the shared idleLook material's alpha shows the state: steady at first, blinking once
 * the player has been in reach.
 */
#include "content/scene/HazardLook.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/core/Constants.h"

namespace content {

void HazardLook::OnStart() {
    _player = GetEngine().FindWithTag(game::Constants::Tags::PLAYER);
    if (armed) armed->SetActive(false);
}

void HazardLook::OnUpdate() {
    const bool isArmed = Object().Tag() == game::Constants::Tags::WALL;
    if (!_triggered && _player) {
        // The car's middle within reach of the box: it has driven into it.
        const engine::Vec3 local = GetTransform().InverseTransformPoint(_player->transform.Position());
        // Measured in the wall's own frame, so its yaw doesn't matter, and height is ignored. The
        // flag is never cleared, so blinking goes on after the car leaves. For a size.x of 10,
        // reach is 6.2 either side.
        _triggered = std::abs(local.x) < size.x * 0.5f + 1.2f && std::abs(local.z) < size.z * 0.5f + 2.3f;
    }
    if (armed) armed->SetActive(isArmed);
    if (idle) idle->SetActive(!isArmed);
    if (isArmed || !idleLook) return;
    if (_triggered) {
        _clock += GetEngine().GetTime().DeltaTime();
        idleLook->color.a = std::sin(_clock * 20.f) > 0.f ? 0.95f : 0.3f;  // blinks until it arms
    } else {
        idleLook->color.a = idleAlpha;
    }
}

}  // namespace content
