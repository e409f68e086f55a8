#pragma once
#include <vector>

#include "content/scene/CornerInfo.h"
#include "engine/core/Engine.h"

namespace game {
class ClickListener;
}
namespace engine {
class Text;
}

namespace content {

class ChaseRig;

/// The screens of a level: touch zones, HUD with settings, start, finish, lose and
/// congratulation screens, the drift popup and the good-drift label.
struct LevelScreens {
    game::ClickListener* leftZone = nullptr;
    game::ClickListener* rightZone = nullptr;
    engine::Text* goodDriftText = nullptr;
    /// The panels that other screens add to: the HUD canvas, the start panel, the finish card.
    engine::GameObject* hud = nullptr;
    engine::GameObject* startPanel = nullptr;
    engine::GameObject* finishCard = nullptr;
};

struct Screens {
    /// Tag of the HUD's settings button, which the back key (Esc) presses.
    static constexpr const char* SETTINGS_BUTTON_TAG = "SettingsButton";
    /// Tags of the panels, so tools can tell which screen shows.
    static constexpr const char* START_PANEL_TAG = "StartPanel";
    static constexpr const char* FINISH_PANEL_TAG = "FinishPanel";
    /// On the lose dialog, shown at the crash.
    static constexpr const char* LOSE_DIALOG_TAG = "LoseDialog";
    /// On the lose dialog's card, which shows a moment after the dialog itself.
    static constexpr const char* LOSE_PANEL_TAG = "LosePanel";

    /// `corners` in track order, for the lose card's advice; `daily`: the daily track's
    /// finish, which leaves the level cycle as it is.
    static LevelScreens BuildLevel(engine::Engine& e, float popupHideTime,
                                   const std::vector<CornerInfo>& corners, bool daily = false);
    /// A hint screen: its canvas (returned) and, for the sling hint, the pointing hand.
    static engine::GameObject& BuildHint(engine::Engine& e, int hintId, engine::GameObject*& hand);
    /// The screen of the timing cues: the arrow at the edge toward the next post while it
    /// is off the screen (following `rig`), and the "LET GO" label (returned, inactive).
    static engine::GameObject& BuildCues(engine::Engine& e, ChaseRig& rig);
    /// Streaks down the screen's edges while a boost runs.
    static void BuildSpeedLines(engine::Engine& e);
    /// The loading screen of Boot; returns the fill image's object.
    static engine::GameObject& BuildLoading(engine::Engine& e);
};

}  // namespace content
