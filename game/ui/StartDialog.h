#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace game {

/// The start screen of a level: shows the level and the saved coin total, and starts the
/// race when its button is pressed.
class StartDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> _startDialog;
    engine::Ref<engine::Button> _startBtn;
    engine::Ref<engine::Text> _totalCoins;
    engine::Ref<engine::Text> _levelText;

    /// Writes "LEVEL N" each time the screen is enabled.
    void OnEnable() override;
    /// Adds the button's listener and writes the coin total (once).
    void OnStart() override;

    /// Sets isGamePlaying and hides the panel; no click sound.
    void StartGame();

private:
    void SetListeners();
};

}  // namespace game
