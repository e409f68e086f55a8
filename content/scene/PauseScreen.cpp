/*
 * Builds the pause button and the pause dialog, and hands both to a PauseCard component as
 * pointers. The button hangs under the HUD while the dialog has its own canvas, so the two are
 * hidden and shown separately. Both start inactive, and nothing here shows them.
 */
#include "content/scene/PauseScreen.h"

#include "content/scene/GameIcons.h"
#include "content/scene/Palette.h"
#include "content/scene/ScreenKit.h"
#include "content/scene/Screens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchZone.h"
#include "game/grappling/ClickListener.h"
#include "game/ui/PauseCard.h"
#include "game/ui/SettingsPanel.h"

namespace content {

using engine::GameObject;
using engine::InputKey;
namespace K = ScreenKit;

void PauseScreen::Build(engine::Engine& e, GameObject& hud, const LevelScreens& screens) {
    // Above the HUD, the hints and the congratulations; below the finish and lose screens.
    GameObject& root = K::CanvasRoot(e, "PauseScreen", 28);
    root.SetTag(PAUSE_SCREEN_TAG);
    auto& card = root.AddComponent<game::PauseCard>();
    // Looked up once, so the HUD needs its SettingsPanel before this runs.
    card._settingsPanel = hud.GetComponent<game::SettingsPanel>();
    // Either zone may be null and is then left out, so _zones can hold fewer than two entries.
    for (game::ClickListener* zone : {screens.leftZone, screens.rightZone})
        if (zone) card._zones.emplace_back(zone->Object().GetComponent<engine::TouchZone>());

    // Top right, below the coin counter, away from the settings column on the left.
    engine::Button& pause = K::AddButton(e, hud, "Pause", {1, 0}, {60, 60}, {-14, 160},
                                         engine::Vec4(0, 0, 0, 0.4f), GameIcon::Pause);
    // Resume answers to the same key, so one key can both open and close the pause as long as only
    // one of the two buttons is active.
    pause.key = InputKey::Pause;
    pause.Object().SetTag(PAUSE_BUTTON_TAG);
    pause.Object().SetActive(false);
    card._pauseBtn = &pause;

    // The level's dialogs' card: clear of the settings column on the left.
    GameObject& panel = K::Dialog(e, root, "PausePanel", "PAUSED", Palette::TEXT, {380, 420}, {30, 0});
    // Relies on the dialog's body being the last child of the returned panel; a child appended
    // after it would receive the text and buttons instead.
    GameObject& body = *panel.Children().back();
    K::AddText(K::Placed(e, body, "Tip", {0.5f, 0}, {340, 50}, {0, 110}), "The race waits for you.", 28);
    engine::Button& resume = K::AddButton(e, body, "Resume", {0.5f, 0}, {300, 90}, {0, 180},
                                          Palette::BUTTON_GO, GameIcon::Play, "RESUME");
    resume.key = InputKey::Pause;
    card._resumeBtn = &resume;
    // Anchored to the bottom edge (y = 1), so the -40 offset moves it up, whereas Resume is
    // measured down from the top.
    engine::Button& restart = K::AddButton(e, body, "Restart", {0.5f, 1}, {300, 90}, {0, -40},
                                           Palette::BUTTON, GameIcon::Restart, "RESTART");
    restart.key = InputKey::Restart;
    card._restartBtn = &restart;
    panel.SetTag(PAUSE_PANEL_TAG);
    card._card = &panel;
    panel.SetActive(false);
}

}  // namespace content
