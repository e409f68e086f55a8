#pragma once
#include <vector>

#include "content/level/LevelRules.h"
#include "content/scene/CornerInfo.h"
#include "content/sounds/CarSounds.h"
#include "engine/core/Engine.h"

namespace game {
class ClickListener;
}
namespace engine {
class Text;
}

namespace content {

/// What the player's car needs from the level's screens.
struct PlayerHookups {
    game::ClickListener* leftZone = nullptr;
    game::ClickListener* rightZone = nullptr;
    engine::Text* goodDriftText = nullptr;
    float reach = LevelRules::Defaults::REACH;  ///< the hook's reach, `_distanceForGrapPoint`
    std::vector<CornerInfo> corners;            ///< in track order, for the camera rig
    int look = 0;                               ///< the garage item the car wears (its picture only)
};

/// Builds the cars of a level: the root carries the rigid body, the movement, hook,
/// audio and effects components; below it hang the body with the model, the drift
/// pivot, the hook markers, the rope, the crash sensor and (for the player) the camera rig.
struct CarFactory {
    /// Names of the player car's model slot (under its body) and of the body.
    static constexpr const char* BODY = "CarBody";
    static constexpr const char* MODEL_SLOT = "ModelSlot";
    static engine::GameObject& Player(engine::Engine& e, const engine::Vec3& position, float yaw,
                                      const PlayerHookups& hookups, const CarSounds& sounds);
    static engine::GameObject& Bot(engine::Engine& e, const engine::Vec3& position, float yaw, float reach,
                                   float wheelSpin, const CarSounds& sounds);
};

}  // namespace content
