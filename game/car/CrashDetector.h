#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class CarMovement;
class BotMovement;

/// The wall sensor of a car (player or bot): a trigger volume on a child of the car that
/// kills its car when it enters a deadly wall before the finish.
class CrashDetector : public engine::Component {
public:
    engine::Ref<CarMovement> _playerMovement;
    engine::Ref<BotMovement> _botMovement;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
