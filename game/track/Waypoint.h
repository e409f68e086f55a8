#pragma once
#include "engine/core/Component.h"

namespace game {

/// Marks one waypoint trigger on the track; the player car counts it once.
class Waypoint : public engine::Component {
public:
    /// Set when the player car first enters this trigger.
    bool isReached = false;
};

}  // namespace game
