// What the page can read of the running game: one JSON object, rebuilt on each call,
// for the page's own script and the browser tests (which press the screen where the
// game draws its buttons). Read only, but for one switch: the page's own notices (a
// "turn your phone" screen) cover the game, which then pauses as if hidden.
#include <cstdio>
#include <string>

#include "content/scene/DailyScreen.h"
#include "content/scene/Screens.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlRenderBackend.h"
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

/// Whether the player's hook is out, grappled or slinging: what a press shows first.
bool HookShows(engine::Engine& e) {
    engine::GameObject* player = e.FindWithTag(game::Constants::Tags::PLAYER);
    if (!player) return false;
    auto* hook = player->GetComponentInChildren<game::Grappling>();
    auto* car = player->GetComponentInChildren<game::CarMovement>();
    return (hook && (hook->_isDrawLine || hook->_isGrapped)) || (car && car->_isSlinging);
}

std::string GlState(engine::Engine& e) {
    bool lost = false, objects = false;
    int rebuilds = 0;
    double ratio = 0.0;
    if (auto* platform = e.FindSystem<engine::WebPlatform>()) {
        if (engine::WebCanvas* canvas = platform->Canvas()) {
            lost = canvas->ContextLost();
            ratio = canvas->PixelRatio();
        }
    }
    long long drawn = 0;
    if (auto* render = e.FindSystem<engine::RenderSystem>()) {
        drawn = render->FramesRendered();
        if (auto* gl = dynamic_cast<engine::GlRenderBackend*>(&render->Backend())) {
            objects = gl->HasGlObjects();
            rebuilds = gl->Rebuilds();
        }
    }
    char buf[192];
    std::snprintf(buf, sizeof buf,
                  ",\"gl\":{\"lost\":%s,\"objects\":%s,\"rebuilds\":%d,\"framesRendered\":%lld}"
                  ",\"pixelRatio\":%.3f",
                  Bool(lost), Bool(objects), rebuilds, drawn, ratio);
    return buf;
}

std::string State() {
    game::GameManager* gm = game::GameManager::Instance;
    if (!gm) return "{\"ready\":false}";
    engine::Engine& e = gm->GetEngine();
    const std::string scene = e.Scenes().ActiveSceneName();

    const char* screen = "loading";
    if (e.FindWithTag(content::Screens::FINISH_PANEL_TAG))
        screen = "finish";
    else if (e.FindWithTag(content::Screens::LOSE_PANEL_TAG))
        screen = "lose";
    else if (e.FindWithTag(content::Screens::START_PANEL_TAG))
        screen = "start";
    else if (scene.rfind(game::Constants::Values::LEVEL_SCENE_NAME, 0) == 0)
        screen = "race";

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
    if (engine::GameObject* gear = e.FindWithTag(content::Screens::SETTINGS_BUTTON_TAG)) {
        settings = gear->GetComponent<engine::Button>();
        panel = gear->GetComponentInParent<game::SettingsPanel>();
    }
    engine::Vec2 pixels(0.f);
    if (auto* input = e.FindSystem<engine::Input>()) pixels = input->ScreenSize();

    std::string s = "{\"ready\":true";
    s += ",\"scene\":\"" + scene + "\"";
    s += ",\"frame\":" + std::to_string(e.GetTime().FrameCount());
    s += ",\"gameTime\":" + std::to_string(e.GetTime().GameTime());
    s += ",\"timeScale\":" + std::to_string(e.GetTime().TimeScale());
    s += ",\"screen\":\"" + std::string(screen) + "\"";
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
    s += std::string(",\"provingDaily\":") + Bool(e.FindWithTag(content::DailyScreen::PROVING_PANEL_TAG));
    char size[64];
    std::snprintf(size, sizeof size, ",\"screenPixels\":[%.0f,%.0f]", pixels.x, pixels.y);
    s += size;
    s += GlState(e);
    s += ",\"buttons\":{\"start\":" + Rect(ButtonIn(e, content::Screens::START_PANEL_TAG));
    s += ",\"settings\":" + Rect(settings);
    s += ",\"sound\":" + Rect(panel ? panel->_soundBtn.Get() : nullptr);
    s += ",\"vibration\":" + Rect(panel ? panel->_vibroBtn.Get() : nullptr);
    s += ",\"restart\":" + Rect(panel ? panel->_restartBtn.Get() : nullptr);
    engine::GameObject* daily = e.FindWithTag(content::DailyScreen::DAILY_BUTTON_TAG);
    s += ",\"daily\":" + Rect(daily ? daily->GetComponent<engine::Button>() : nullptr);
    s += "}}";
    return s;
}

}  // namespace

/// Whether the hook shows (1) or not (0), without building the whole state: the page
/// asks after every frame while it measures how soon a touch shows.
extern "C" __attribute__((used, visibility("default"))) int tether_page_hook_shows() {
    game::GameManager* gm = game::GameManager::Instance;
    return gm && HookShows(gm->GetEngine()) ? 1 : 0;
}

/// The page's notice covers the game (1) or no longer does (0); 0 back while there is no
/// game yet to tell (the page asks again after the next frame).
extern "C" __attribute__((used, visibility("default"))) int tether_page_cover(int covered) {
    game::GameManager* gm = game::GameManager::Instance;
    auto* platform = gm ? gm->GetEngine().FindSystem<engine::WebPlatform>() : nullptr;
    if (!platform) return 0;
    platform->SetCovered(covered != 0);
    return 1;
}

/// The state as JSON; the text stays valid until the next call.
extern "C" __attribute__((used, visibility("default"))) const char* tether_page_state() {
    // Static storage keeps the characters alive after the return; a local string would be gone by
    // then. The assignment below replaces the text, so a caller that wants to keep it must copy it
    // first.
    static std::string text;
    text = State();
    return text.c_str();
}
