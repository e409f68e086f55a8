#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class TouchZone;
}  // namespace engine

namespace game {

class SettingsPanel;

/// The player's pause: a HUD button, shown only while the race runs, stops game time and
/// shows a card with resume and restart. It owns the player's factor of the time scale
/// (the visibility callback owns the other), so neither undoes the other; the race flags
/// are never touched, so a hint pause stays a hint pause. While the card shows the touch
/// zones take no input and the game's sounds hold; clicks still play.
class PauseCard : public engine::Component {
public:
    engine::Ref<engine::Button> _pauseBtn;
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::Button> _resumeBtn;
    engine::Ref<engine::Button> _restartBtn;
    /// The HUD, whose restart the card's restart is.
    engine::Ref<SettingsPanel> _settingsPanel;
    std::vector<engine::Ref<engine::TouchZone>> _zones;

    void OnStart() override;
    /// Shows the pause button exactly while the race runs and is not paused.
    void OnUpdate() override;
    /// A scene left while paused (a reload from elsewhere) does not leave time stopped.
    void OnDestroy() override;

    void Pause();
    /// Sets only the player's factor back: a hidden window stays stopped.
    void Resume();
    /// The HUD's restart, with the player's factor of the time scale restored first.
    void Restart();
    bool IsPaused() const { return _paused; }

private:
    void Hold(bool paused);
    void HoldTimeAndSound(bool paused);
    bool _paused = false;
};

}  // namespace game
