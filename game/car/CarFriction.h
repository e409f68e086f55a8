#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

/// A track object's grip value. It holds a force but applies none; nothing in the game
/// depends on it.
class CarFriction : public engine::Component {
public:
    float _force = 10.f;

    void OnCollisionStay(engine::Collider& other) override;
};

}  // namespace game
