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

/// The finish screen of the daily track: the confetti, then the dialog with the coins won.
/// The coins are banked into "Money" when it shows; the current level and the level cycle
/// stay as they are, so its button leads back to the cycle's current level.
class DailyFinish : public engine::Component {
public:
    engine::Ref<engine::GameObject> _finishDialog;
    engine::Ref<engine::GameObject> _settingsPanel;
    engine::Ref<engine::Button> _continueBtn;
    engine::Ref<engine::Text> _wonCoins;
    std::vector<engine::Ref<engine::ParticleSystem>> _crackers;

    void OnStart() override;
    void OnDestroy() override;

    void TurnOnCrackers();
    /// Banks the coins ("Money" = earnedCoins + totalMoney), writes "+coins", hides the HUD,
    /// shows the dialog.
    void ShowFinish();
    /// Click, GameInit, then the scene of the current level of the cycle.
    void BackToTheLevels();

private:
    void ShowFinishHandler() { ShowFinish(); }
};

}  // namespace game
