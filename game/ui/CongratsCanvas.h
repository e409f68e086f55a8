#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

/// Shows the congratulation overlay when the player has done what a hint asked.
class CongratsCanvas : public engine::Component {
public:
    engine::Ref<engine::GameObject> _congatrsCanvas;

    void OnStart() override;
    void OnDestroy() override;

    void EnableCongrats();

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
};

}  // namespace game
