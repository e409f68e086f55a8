#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class Text;
class ParticleSystem;
}  // namespace engine

namespace game {

/// The level-complete screen: starts the finish confetti, then advances and saves the
/// level, shows the coins won, and its continue button loads the next level.
class FinishDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> _finishDialog;
    /// The HUD; hidden when the dialog shows.
    engine::Ref<engine::GameObject> _settingsPanel;
    engine::Ref<engine::Button> _continueBtn;
    engine::Ref<engine::Text> _wonCoins;
    /// The level's confetti, filled on start from the objects tagged "Cracker".
    std::vector<engine::Ref<engine::ParticleSystem>> _crackers;

    /// Listener, event subscriptions, then the confetti search.
    void OnStart() override;
    void OnDestroy() override;

    void GetCrackers();
    void TurnOnCrackers();
    /// Advances the level, saves progress, writes "+coins", hides the HUD, shows the dialog.
    void ShowFinish();
    /// Click, GameInit, then loads the scene of the (advanced) current level.
    void LoadNextLevel();

    /// The level after `level`: the last one leads back to 1.
    static int NextLevel(int level);

private:
    void SubscribeListeners();
    void SubscribeEvents();
    void UnsubscribeEvents();
};

}  // namespace game
