/*
 * Turns the count of waypoint triggers into a distance along the chain: the full segments already
 * passed plus the straight line from the last counted waypoint to the player. The count arrives
 * through an EventManager event, subscribed on start and removed on destruction.
 */
#include "game/track/WayPointSystem.h"

#include <algorithm>

#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"

namespace game {

void WayPointSystem::OnStart() {
    SubscribeEvents();
    _startWaypointIndex = 0;
    engine::Engine& engine = GetEngine();
    if (engine::GameObject* bar = engine.FindWithTag(Constants::Tags::PROGRESS_BAR))
        _progressBar = bar->GetComponent<engine::Slider>();
    _player = engine.FindWithTag(Constants::Tags::PLAYER);
    // SetDistanceToFinish adds to this total and reads _way, so the reset and InitWaypoints must
    // come first.
    _distance = 0.f;
    InitWaypoints();
    SetDistanceToFinish();
}

void WayPointSystem::OnUpdate() {
    SetCurrentProgress();
}

void WayPointSystem::OnDestroy() {
    UnsubscribeEvents();
}

void WayPointSystem::SubscribeEvents() {
    EventManager::AddIncrementWaypointIndex(
        engine::Delegate::Bind<&WayPointSystem::IncrementWaypointIndex>(this));
}

void WayPointSystem::UnsubscribeEvents() {
    // Binds the same method and object as the subscription, so that the two delegates match.
    EventManager::RemoveIncrementWaypointIndex(
        engine::Delegate::Bind<&WayPointSystem::IncrementWaypointIndex>(this));
}

void WayPointSystem::IncrementWaypointIndex() {
    ++_startWaypointIndex;
}

void WayPointSystem::InitWaypoints() {
    _way.clear();
    _way.reserve(_waypoints.size());
    // A missing waypoint keeps its slot, as the origin, so later indices still match the trigger
    // count.
    for (const auto& w : _waypoints) _way.push_back(w ? w->transform.Position() : engine::Vec3(0.f));
}

void WayPointSystem::SetDistanceToFinish() {
    // Writing i + 1 < size avoids the unsigned wrap that size - 1 would give for an empty chain.
    for (size_t i = 0; i + 1 < _way.size(); ++i) _distance += glm::distance(_way[i], _way[i + 1]);
    if (_progressBar) _progressBar->SetMaxValue(_distance);
}

void WayPointSystem::SetCurrentProgress() {
    // With no chain there is nothing to measure from: the bar keeps 0 of 0.
    if (_way.empty() || !_player) return;
    // More triggers counted than the chain has waypoints: measure from the last one
    // rather than run off the end.
    const size_t k = std::min(static_cast<size_t>(std::max(_startWaypointIndex, 0)), _way.size() - 1);
    // With waypoints at 0, 10 and 30 on a line, one trigger counted and the player at 16, this
    // gives 10 + 6 = 16.
    float passed = 0.f;
    for (size_t i = 0; i < k; ++i) passed += glm::distance(_way[i], _way[i + 1]);
    _currentProgress = passed + glm::distance(_way[k], _player->transform.Position());
    if (_progressBar) {
        float old = _progressBar->Value();
        // Closes a tenth of the gap per update to smooth the bar: from 0 towards 16 it shows 1.6,
        // then 3.04.
        _progressBar->SetValue(old + (_currentProgress - old) * 0.1f);
    }
}

}  // namespace game
