#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace game {

/// The crash screen; its button reloads the level without resetting the game state, so
/// the coins of the failed attempt carry over.
class LoseDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> _loseDialog;
    engine::Ref<engine::Button> _restartBtn;

    void OnStart() override;
    void OnDestroy() override;

    void ShowLoseMenu();
    /// Click, then reloads the active scene after this frame.
    void RestartLevel();

private:
    void SetListeners();
    void SubscribeEvents();
    void UnsubscribeEvents();
};

}  // namespace game
