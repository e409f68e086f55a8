/*
 * Waits for the race to finish, then raises the object along an eased curve from the local
 * position saved at start.
 */
#include "content/scene/LiftAway.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"

namespace content {

void LiftAway::OnStart() {
    _rest = GetTransform().LocalPosition();
}

void LiftAway::OnUpdate() {
    const game::GameManager* gm = game::GameManager::Instance;
    if (!gm || !gm->isGameFinished || _time >= seconds) return;
    _time = std::min(seconds, _time + GetEngine().GetTime().DeltaTime());
    const float t = _time / seconds;
    // Halfway, t = 0.5 gives a factor of 0.5, so the default 40 units stand at 20.
    GetTransform().SetLocalPosition(_rest + engine::Vec3(0.f, height * t * t * (3.f - 2.f * t), 0.f));
}

}  // namespace content
