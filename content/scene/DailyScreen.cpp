/*
 * Fits the level screens for the daily track in one of two ways, chosen by the date. With a date,
 * the start screen and HUD texts are rewritten and nothing is added. With 0, a canvas with the
 * launcher, a button on the start panel and a hidden proving card are built and wired together.
 */
#include "content/scene/DailyScreen.h"

#include <algorithm>
#include <string>

#include "content/scene/DailyLauncher.h"
#include "content/scene/GameIcons.h"
#include "content/scene/Palette.h"
#include "content/scene/ScreenKit.h"
#include "content/scene/Screens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartDialog.h"

namespace content {

using engine::GameObject;
using engine::Vec4;
namespace K = ScreenKit;

namespace {

/// The daily track names itself where a level shows its number.
void Retitle(const LevelScreens& screens, int date) {
    if (engine::Transform* parent = screens.startPanel->transform.Parent())
        if (auto* start = parent->Object().GetComponent<game::StartDialog>(); start && start->_levelText) {
            static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
            // A date ending in 0709 gives 7 here, so index 6, JUL, and then 9 from the last two
            // digits: "DAILY JUL 9". The clamp keeps the index within the twelve names.
            const int month = std::clamp(date / 100 % 100, 1, 12);
            start->_levelText->SetText(std::string("DAILY ") + kMonths[month - 1] + " " +
                                       std::to_string(date % 100));
            start->_levelText = {};  // not "LEVEL N"
        }
    if (auto* hud = screens.hud->GetComponent<game::SettingsPanel>(); hud && hud->_progressBarlevelCounter) {
        hud->_progressBarlevelCounter->SetText("D");
        // Emptied after the text is set, as with the level text above, so the panel has no counter
        // left to write a level number into.
        hud->_progressBarlevelCounter = {};
    }
}

}  // namespace

void DailyScreen::Build(engine::Engine& e, const LevelScreens& screens, int dailyDate) {
    if (!screens.startPanel || !screens.hud) return;
    if (dailyDate) {
        Retitle(screens, dailyDate);
        return;
    }
    GameObject& root = K::CanvasRoot(e, "DailyScreen", 24);
    root.SetTag(DAILY_SCREEN_TAG);
    auto& launcher = root.AddComponent<DailyLauncher>();
    engine::Button& button = K::AddButton(e, *screens.startPanel, "Daily", {0.5f, 1}, {236, 76}, {124, -232},
                                          Palette::BUTTON_WARN, GameIcon::Star, "DAILY");
    button.key = engine::InputKey::Daily;
    button.Object().SetTag(DAILY_BUTTON_TAG);
    // The launcher sits on the canvas root, not on the proving panel, so switching the panel off
    // does not switch off the object that steps the proof.
    launcher._button = &button;

    GameObject& panel =
        K::Dialog(e, root, "ProvingPanel", "DAILY TRACK", Palette::ACCENT, {380, 300}, {30, 0});
    // The status text goes into the last child of the dialog, so this depends on Dialog adding its
    // card last.
    GameObject& card = *panel.Children().back();
    auto& text = K::AddText(K::Placed(e, card, "Status", {0.5f, 0}, {340, 120}, {0, 130}),
                            "Proving today's track...", 32, Vec4(1, 1, 1, 0.9f));
    text.lineSpacing = 1.2f;
    launcher._provingText = &text;
    panel.SetTag(PROVING_PANEL_TAG);
    launcher._provingPanel = &panel;
    panel.SetActive(false);
}

}  // namespace content
