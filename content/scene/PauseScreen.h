#pragma once
#include "engine/core/Engine.h"

namespace content {

struct LevelScreens;

/// The HUD's pause button and the pause card it shows (resume, restart).
struct PauseScreen {
    static constexpr const char* PAUSE_SCREEN_TAG = "PauseScreen";  ///< the canvas holding the PauseCard
    static constexpr const char* PAUSE_BUTTON_TAG = "PauseButton";
    static constexpr const char* PAUSE_PANEL_TAG = "PausePanel";

    /// `hud` is the HUD canvas (holding the SettingsPanel); the zones of `screens` are
    /// locked while the card shows.
    static void Build(engine::Engine& e, engine::GameObject& hud, const LevelScreens& screens);
};

}  // namespace content
