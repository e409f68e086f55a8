#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"

namespace game {
class GameManager;
}

namespace tether::test {

/// The whole game on a headless engine in this process: Boot, then the level scenes, with
/// the built-in driver when asked. Tests press the screens' buttons the way a finger
/// would and read the game's state directly. The game's globals (the two managers, the
/// event hub, the social SDK) are reset when it is built and when it goes away.
class GameHarness {
public:
    struct Options {
        bool autopilot = false;
        /// Where the saved settings live ("" keeps them in memory).
        std::string settingsPath;
        /// Level files that stand in for shipped levels, by level number.
        std::map<int, std::string> levelFiles;
    };
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Engine& Engine() { return *_engine; }
    /// The game manager instance, or null before Boot has run.
    static game::GameManager* Manager();

    /// Runs `frames` headless frames of 1/60 s.
    void Run(int frames);
    /// Runs frames until `done` holds after a frame; false when `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Runs until the panel tagged `tag` shows (see content::Screens); false on timeout.
    bool RunUntilShowing(const char* tag, int maxFrames = 60 * 120);

    bool Showing(const char* tag) const { return _engine->FindWithTag(tag) != nullptr; }
    /// Clicks the first button of the panel tagged `tag`; false when it does not show.
    bool ClickIn(const char* tag);
    /// Clicks the HUD's restart button (it works whether or not the settings are slid in).
    bool ClickHudRestart();
    /// The coin total the start screen shows, or "" when it does not show.
    std::string StartScreenCoins() const;
    /// The level the start screen names ("LEVEL 2"), or "" when it does not show.
    std::string StartScreenLevel() const;
    /// The coin counter of the HUD.
    std::string HudCoins() const;
    const std::string& Scene() { return _engine->Scenes().ActiveSceneName(); }

    /// Resets the game's globals; the constructor and destructor call it.
    static void ResetGlobals();

private:
    std::unique_ptr<engine::Engine> _engine;
    content::LevelSet _levels;
};

}  // namespace tether::test
