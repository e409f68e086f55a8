#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BotMovement;
class CarMovement;
class Grappling;

/// A tutorial hint: entering its trigger pauses the race and shows the hint until the
/// player makes the hinted move (1: push a bot with the hook, 2: sling around a point).
class HelpTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> _hintCanvas;
    /// The pointing hand, shown with the sling hint only.
    engine::Ref<engine::GameObject> _hintHand;
    engine::Ref<BotMovement> _botMovement;     ///< found on start: the first "Bot"
    engine::Ref<Grappling> _playerGrapling;    ///< found on start: on "Player"
    engine::Ref<CarMovement> _playerMovement;  ///< found on start: on "Player"
    /// Kind of hint: 1 push hint, 2 sling hint.
    int32_t _hintId = 0;
    /// The trigger has been entered.
    bool _activated = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void CheckSlingHintActivation();
    void CheckPushHintActivation();
};

}  // namespace game
