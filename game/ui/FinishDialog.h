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
/// level, shows the coins won, and its continue button loads the next level. On the daily
/// track it keeps the level cycle as it is: the coins are banked and the button leads back
/// to the cycle's current level.
class FinishDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> _finishDialog;
    /// The HUD; hidden when the dialog shows.
    engine::Ref<engine::GameObject> _settingsPanel;
    engine::Ref<engine::Button> _continueBtn;
    engine::Ref<engine::Text> _wonCoins;
    /// The level's confetti, filled on start from the objects tagged "Cracker".
    std::vector<engine::Ref<engine::ParticleSystem>> _crackers;
    /// The daily track's dialog: the current level and the cycle stay as they are, and
    /// the coins are banked into "Money" (earnedCoins + totalMoney) when it shows.
    bool _keepsTheCycle = false;

    /// Listener, event subscriptions, then the confetti search.
    void OnStart() override;
    void OnDestroy() override;

    void GetCrackers();
    void TurnOnCrackers();
    /// Advances the level and saves progress (or, keeping the cycle, banks the coins),
    /// writes "+coins", hides the HUD, shows the dialog.
    void ShowFinish();
    /// Click, GameInit, then loads the scene of the current level (advanced, unless the
    /// dialog keeps the cycle).
    void LoadNextLevel();

    /// The level after `level`: the last one leads back to 1.
    static int NextLevel(int level);

private:
    void SubscribeListeners();
    void SubscribeEvents();
    void UnsubscribeEvents();
};

}  // namespace game
