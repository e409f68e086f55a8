#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// The parts of one car model, set by the scene: the four wheel objects and the
/// renderer of the body. The drift effects attach to the wheels and a wreck breaks
/// apart along them. The player's car, the bots and the effects all read it, so it sits
/// in core/ beside the other shared types.
class CarInfo : public engine::Component {
public:
    engine::Ref<engine::GameObject> wheelBackLeft;
    engine::Ref<engine::GameObject> wheelBackRight;
    engine::Ref<engine::GameObject> wheelFrontLeft;
    engine::Ref<engine::GameObject> wheelFrontRight;
    engine::Ref<engine::MeshRenderer> car;
};

}  // namespace game
