#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace game {

/// Measures how far the player's car has come along the chain of waypoints and shows
/// it on the HUD's progress bar, whose maximum is the length of the whole chain.
class WayPointSystem : public engine::Component {
public:
    /// The waypoints in driving order, the start point first; only their positions count.
    std::vector<engine::Ref<engine::GameObject>> _waypoints;
    engine::Ref<engine::Slider> _progressBar;  ///< found on start (tag "ProgressBar")
    /// World positions of _waypoints, taken once on start.
    std::vector<engine::Vec3> _way;
    engine::Ref<engine::GameObject> _player;  ///< found on start (tag "Player")
    /// Length of the chain in world units; the bar's maximum.
    float _distance = 0.f;
    /// The player's progress along the chain in world units, every frame.
    float _currentProgress = 0.f;
    /// Waypoint triggers counted so far.
    int32_t _startWaypointIndex = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void IncrementWaypointIndex();
    void InitWaypoints();
    void SetDistanceToFinish();
    void SetCurrentProgress();
};

}  // namespace game
