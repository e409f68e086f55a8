#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

/// A track object that turns into a deadly wall two seconds after the player's car
/// has driven into it.
class ActiveWall : public engine::Component {
public:
    /// Waits 2 s of game time, then tags this object "Wall". Run it on the wall's own
    /// object: `wall.StartRoutine(wall.TurnOnWall())`.
    engine::Routine TurnOnWall();
};

}  // namespace game
