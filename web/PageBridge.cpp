// What the page can read of the running game: one JSON object, rebuilt on each call,
// for the page's own script and the browser tests (which press the screen where the
// game draws its buttons). Read only: nothing here changes the game.
#include <cstdio>
#include <string>

#include "content/scene/Screens.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/Grappling.h"
#include "game/ui/SettingsPanel.h"

namespace {

// Gives the JSON words; std::to_string on a bool would write 1 or 0.
const char* Bool(bool b) {
    return b ? "true" : "false";
}

/// "[x,y,w,h]" of a button in drawing-buffer pixels, or null when it is not showing.
std::string Rect(const engine::Button* button) {
    // The null check must come first, since the button is dereferenced right after it.
    // ActiveInHierarchy also counts the parents, so a button inside a hidden panel reads as null.
    // The answer is the text null, which callers can append as valid JSON.
    if (!button || !button->Object().ActiveInHierarchy()) return "null";
    const auto* rect = button->Object().GetComponent<engine::UiRect>();
    if (!rect) return "null";
    const engine::UiBounds& b = rect->ScreenBounds();
    char buf[96];
    // Bounds from (135, 240) to (405, 720) become [135.0,240.0,270.0,480.0]: a corner and a size,
    // not two corners.
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f,%.1f,%.1f]", b.min.x, b.min.y, b.Width(), b.Height());
    return buf;
}

// A missing panel or a panel without a button gives a null pointer, which Rect turns into null in
// the JSON.
engine::Button* ButtonIn(engine::Engine& e, const char* panelTag) {
    engine::GameObject* panel = e.FindWithTag(panelTag);
    return panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
}

std::string State() {
    game::GameManager* gm = game::GameManager::Instance;
    // Without a manager no other field is written, so a reader has to check ready before the rest.
    if (!gm) return "{\"ready\":false}";
    engine::Engine& e = gm->GetEngine();
    const std::string scene = e.Scenes().ActiveSceneName();

    // The order decides: a panel found over a level scene is reported instead of the race, and
    // finish wins over lose. Race needs only a scene name that begins with the level prefix. If
    // nothing matches, loading stays.
    const char* screen = "loading";
    if (e.FindWithTag(content::Screens::FINISH_PANEL_TAG))
        screen = "finish";
    else if (e.FindWithTag(content::Screens::LOSE_PANEL_TAG))
        screen = "lose";
    else if (e.FindWithTag(content::Screens::START_PANEL_TAG))
        screen = "start";
    else if (scene.rfind(game::Constants::Values::LEVEL_SCENE_NAME, 0) == 0)
        screen = "race";

    // These stay false when the player or the component is not found, so alive being false can
    // also mean that there is no player.
    bool hookOut = false, grapped = false, slinging = false, alive = false;
    if (engine::GameObject* player = e.FindWithTag(game::Constants::Tags::PLAYER)) {
        if (auto* hook = player->GetComponentInChildren<game::Grappling>()) {
            hookOut = hook->_isDrawLine;
            grapped = hook->_isGrapped;
        }
        if (auto* car = player->GetComponentInChildren<game::CarMovement>()) {
            slinging = car->_isSlinging;
            alive = !car->_isDestroyed;
        }
    }

    engine::Button* settings = nullptr;
    game::SettingsPanel* panel = nullptr;
    // The settings panel is searched upwards from the gear button. Without the gear or the panel,
    // the pointers stay null and the buttons that depend on them are written as null.
    if (engine::GameObject* gear = e.FindWithTag(content::Screens::SETTINGS_BUTTON_TAG)) {
        settings = gear->GetComponent<engine::Button>();
        panel = gear->GetComponentInParent<game::SettingsPanel>();
    }
    // Stays 0 × 0 when the engine has no Input system.
    engine::Vec2 pixels(0.f);
    if (auto* input = e.FindSystem<engine::Input>()) pixels = input->ScreenSize();

    std::string s = "{\"ready\":true";
    s += ",\"scene\":\"" + scene + "\"";
    s += ",\"frame\":" + std::to_string(e.GetTime().FrameCount());
    s += ",\"gameTime\":" + std::to_string(e.GetTime().GameTime());
    s += ",\"timeScale\":" + std::to_string(e.GetTime().TimeScale());
    s += ",\"screen\":\"" + std::string(screen) + "\"";
    // The std::string makes the + a string join; a literal and the pointer from Bool cannot be
    // added.
    s += std::string(",\"playing\":") + Bool(gm->isGamePlaying);
    s += std::string(",\"finished\":") + Bool(gm->isGameFinished);
    s += std::string(",\"hint\":") + Bool(gm->isHintEnable);
    s += std::string(",\"sound\":") + Bool(gm->isSound);
    s += std::string(",\"vibro\":") + Bool(gm->isVibro);
    s += ",\"level\":" + std::to_string(gm->currentLevel);
    s += ",\"coins\":" + std::to_string(gm->earnedCoins);
    s += std::string(",\"hook\":{\"out\":") + Bool(hookOut) + ",\"grapped\":" + Bool(grapped) +
         ",\"slinging\":" + Bool(slinging) + "}";
    s += std::string(",\"alive\":") + Bool(alive);
    char size[64];
    std::snprintf(size, sizeof size, ",\"screenPixels\":[%.0f,%.0f]", pixels.x, pixels.y);
    s += size;
    // Opens the nested buttons object; the two braces at the end close it and then the whole
    // state.
    s += ",\"buttons\":{\"start\":" + Rect(ButtonIn(e, content::Screens::START_PANEL_TAG));
    s += ",\"settings\":" + Rect(settings);
    s += ",\"sound\":" + Rect(panel ? panel->_soundBtn.Get() : nullptr);
    s += ",\"vibration\":" + Rect(panel ? panel->_vibroBtn.Get() : nullptr);
    s += ",\"restart\":" + Rect(panel ? panel->_restartBtn.Get() : nullptr);
    s += "}}";
    return s;
}

}  // namespace

/// The state as JSON; the text stays valid until the next call.
extern "C" __attribute__((used, visibility("default"))) const char* tether_page_state() {
    // Static storage keeps the characters alive after the return; a local string would be gone by
    // then. The assignment below replaces the text, so a caller that wants to keep it must copy it
    // first.
    static std::string text;
    text = State();
    return text.c_str();
}
