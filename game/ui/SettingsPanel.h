#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Animator;
class Button;
class Text;
}  // namespace engine

namespace game {

/// The in-game HUD: level counter, drift points counter, progress bar visibility, and
/// the settings buttons (restart, vibration and sound switches).
class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::Text> _progressBarlevelCounter;
    /// Slides the settings buttons in and out on the boolean "IsShown".
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _restartBtn;
    engine::Ref<engine::Button> _vibroBtn;
    engine::Ref<engine::Button> _soundBtn;
    engine::Ref<engine::Button> _settings;
    engine::Ref<engine::GameObject> _driftPointsPanel;
    engine::Ref<engine::GameObject> _progressSlider;
    engine::Ref<engine::Text> _driftPoints;
    engine::Sprite _soundOn;
    engine::Sprite _soundOff;
    engine::Sprite _vibroOn;
    engine::Sprite _vibroOff;

    void OnStart() override;
    /// Refreshes visibility, the coin counter and both switch images every frame.
    void OnUpdate() override;

    void InitIcons();
    /// GameInit, reload the active scene (after this frame), click.
    void Restart();
    void VibroChange();
    void SoundChange();
    void SettingsToggle();

private:
    void SetListeners();
    void SetButtonImage(engine::Button* button, const engine::Sprite& sprite);
    void Store(const char* key, bool on);
};

}  // namespace game
