#pragma once
#include "engine/core/Engine.h"

namespace content {

struct LevelScreens;

/// The daily track on the level screens: in a level scene, the start screen's DAILY button
/// and the card that shows while the day's track is proven; in the daily track's own scene,
/// its name on the start screen and the HUD.
struct DailyScreen {
    static constexpr const char* DAILY_SCREEN_TAG = "DailyScreen";  ///< the canvas holding the DailyLauncher
    static constexpr const char* DAILY_BUTTON_TAG = "DailyButton";
    static constexpr const char* PROVING_PANEL_TAG = "ProvingPanel";

    /// `dailyDate` 0: a level of the cycle; else the date of the daily track being built.
    static void Build(engine::Engine& e, const LevelScreens& screens, int dailyDate);
};

}  // namespace content
