#include "tests/e2e/GameHarness.h"

#include <gtest/gtest.h>

#include <variant>

#include "content/level/LevelLoader.h"
#include "content/run/Autopilot.h"
#include "content/scene/Screens.h"
#include "engine/runtime/EngineAssembler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/sdk/SocialSdk.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartDialog.h"

namespace tether::test {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

void GameHarness::ResetGlobals() {
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
    game::EventManager::Reset();
    game::SocialSdk::Reset();
}

GameHarness::GameHarness(const Options& options) {
    ResetGlobals();
    std::string error;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is recorded and construction goes on.
    if (!content::LoadShippedLevels(_levels, error)) ADD_FAILURE() << error;
    for (const auto& [level, path] : options.levelFiles) {
        auto result = content::LoadLevelFile(path);
        if (auto* err = std::get_if<content::LoadError>(&result)) {
            ADD_FAILURE() << err->ToString();
            continue;
        }
        // Level numbers start at 1, so level 1 replaces entry 0; at() throws for a number outside
        // the loaded set.
        _levels.levels.at(static_cast<size_t>(level - 1)) =
            std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
    }

    // Built as the executable builds it: the autopilot is a source of input, so a press
    // reaches the touch zones in the frame it is made.
    engine::EngineAssembler assembler(engine::BackendChoice::Headless(options.settingsPath), 1);
    content::Autopilot* pilot = nullptr;
    if (options.autopilot) pilot = &assembler.AddSource(std::make_unique<content::Autopilot>());
    _engine = assembler.BuildEngine(error);
    content::RegisterGameScenes(*_engine, _levels);
    if (pilot) pilot->SetLevels(_levels);
    _engine->Scenes().Load("Boot");
}

GameHarness::~GameHarness() {
    // The globals go last, once the engine no longer exists to use them.
    _engine->Shutdown();
    _engine.reset();
    ResetGlobals();
}

game::GameManager* GameHarness::Manager() {
    return game::GameManager::Instance;
}

void GameHarness::Run(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Frame(kFrame);
}

// The check comes after a frame, so one frame runs even when done already holds, and maxFrames 0
// gives false without asking.
bool GameHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        _engine->Frame(kFrame);
        if (done()) return true;
    }
    return false;
}

bool GameHarness::RunUntilShowing(const char* tag, int maxFrames) {
    return RunUntil([&] { return Showing(tag); }, maxFrames);
}

bool GameHarness::ClickIn(const char* tag) {
    engine::GameObject* panel = _engine->FindWithTag(tag);
    if (!panel) return false;
    auto* button = panel->GetComponentInChildren<engine::Button>();
    if (!button) return false;
    button->Click();
    return true;
}

bool GameHarness::ClickHudRestart() {
    engine::GameObject* gear = _engine->FindWithTag(content::Screens::SETTINGS_BUTTON_TAG);
    auto* panel = gear ? gear->GetComponentInParent<game::SettingsPanel>() : nullptr;
    if (!panel || !panel->_restartBtn) return false;
    panel->_restartBtn->Click();
    return true;
}

// Walks from the panel up to the dialog that holds the label; a missing panel, dialog or label
// gives the same empty string.
std::string GameHarness::StartScreenCoins() const {
    engine::GameObject* panel = _engine->FindWithTag(content::Screens::START_PANEL_TAG);
    auto* start = panel ? panel->GetComponentInParent<game::StartDialog>() : nullptr;
    return start && start->_totalCoins ? start->_totalCoins->GetText() : "";
}

std::string GameHarness::StartScreenLevel() const {
    engine::GameObject* panel = _engine->FindWithTag(content::Screens::START_PANEL_TAG);
    auto* start = panel ? panel->GetComponentInParent<game::StartDialog>() : nullptr;
    return start && start->_levelText ? start->_levelText->GetText() : "";
}

std::string GameHarness::HudCoins() const {
    engine::GameObject* gear = _engine->FindWithTag(content::Screens::SETTINGS_BUTTON_TAG);
    auto* panel = gear ? gear->GetComponentInParent<game::SettingsPanel>() : nullptr;
    return panel && panel->_driftPoints ? panel->_driftPoints->GetText() : "";
}

}  // namespace tether::test
