#include "content/scene/SpeedLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"

namespace content {

void SpeedLines::OnStart() {
    if (engine::GameObject* player = GetEngine().FindWithTag(game::Constants::Tags::PLAYER))
        _car = player->GetComponent<game::CarMovement>();
    if (_car) _lastSpeed = _car->_currentSpeed;
}

void SpeedLines::OnUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    _clock += dt;
    _sinceRise += dt;
    if (_car) {
        // A boost raises the speed in small steps; the lines run from the first to a moment after the last.
        if (_car->_currentSpeed > _lastSpeed + 0.01f) _sinceRise = 0.f;
        _lastSpeed = _car->_currentSpeed;
        if (_car->_isDestroyed) _sinceRise = 1e9f;
    }
    const float target = _sinceRise <= linger ? 1.f : 0.f;
    _strength += (target - _strength) * std::min(1.f, dt * 10.f);
    const bool show = _strength > 0.02f;
    for (const Streak& s : streaks) {
        if (!s.object) continue;
        s.object->SetActive(show);
        if (!show) continue;
        const float run = std::fmod(s.phase + _clock * rush, 1.f);
        if (auto* rect = s.object->GetComponent<engine::UiRect>())
            rect->anchorMin = rect->anchorMax = {s.x, 0.15f + run * 0.95f};
        // Faint where a streak starts, strongest in the middle of its run.
        if (s.image) s.image->color.a = alpha * _strength * std::sin(run * engine::kPi);
    }
}

}  // namespace content
