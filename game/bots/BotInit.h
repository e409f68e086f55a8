#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Gives a bot its visible car model when the level loads: a hard model with a
/// chance of GameManager::difficultyPercent in 100, a simple one otherwise.
class BotInit : public engine::Component {
public:
    /// The object inside the bot under which the model is created; set by the scene.
    engine::Ref<engine::GameObject> _carParent;

    /// Creates the model here, before any start callback, since the bot's effects and
    /// movement look up the model's CarInfo when they start.
    void OnCreate() override;

private:
    void SpawnModel();
};

}  // namespace game
