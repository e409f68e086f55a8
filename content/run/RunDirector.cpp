#include "content/run/RunDirector.h"

#include <algorithm>
#include <cstdio>

#include "content/level/LevelRules.h"
#include "content/scene/GameScenes.h"
#include "content/scene/Screens.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerIds.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace content {

namespace {

constexpr int kScriptPointer[2] = {engine::PointerIds::kScriptedLeft, engine::PointerIds::kScriptedRight};

/// The level a scene plays: its number, kDaily for the daily track, 0 for none (Boot).
constexpr int kDaily = -1;
int LevelOf(const std::string& scene) {
    if (scene == DAILY_SCENE) return kDaily;
    const std::string prefix = game::Constants::Values::LEVEL_SCENE_NAME;
    if (scene.rfind(prefix, 0) != 0) return 0;
    return std::atoi(scene.c_str() + prefix.size());
}

}  // namespace

void RunDirector::ClickIn(engine::Engine& engine, const char* panelTag) {
    engine::GameObject* panel = engine.FindWithTag(panelTag);
    if (!panel) return;
    if (auto* button = panel->GetComponentInChildren<engine::Button>()) button->Click();
}

long long RunDirector::LeadFrames() const {
    return _config.script.empty() ? 0 : std::max(0LL, -_config.script.front().frame);
}

void RunDirector::BeginFrame(engine::Engine& engine) {
    auto* input = engine.FindSystem<engine::Input>();
    if (!input) return;
    long long sinceStart = 0;
    if (_startFrame >= 0)
        sinceStart = engine.GetTime().FrameCount() - _startFrame;
    else if (_screenFrame >= 0 && !_ledIn && engine.GetTime().FrameCount() >= _screenFrame)
        sinceStart = engine.GetTime().FrameCount() - _screenFrame - LeadFrames();  // keys before the start
    else
        return;
    while (_nextScripted < _config.script.size() && _config.script[_nextScripted].frame <= sinceStart) {
        if (_startFrame < 0 && _config.script[_nextScripted].frame >= 0)
            break;  // the race's own, after the start
        const ScriptedPress& p = _config.script[_nextScripted++];
        if (p.key) {
            input->PushKey({*p.key, true});
            input->PushKey({*p.key, false});
            continue;
        }
        engine::Vec2 size = input->ScreenSize();
        const engine::Vec2 at = LevelRules::PressPoints::At(size, p.right);
        input->PushPointer({kScriptPointer[p.right ? 1 : 0],
                            p.press ? engine::PointerEvent::Phase::Down : engine::PointerEvent::Phase::Up,
                            at});
    }
}

void RunDirector::EndFrame(engine::Engine& engine) {
    if (_result != RunResult::None) {
        // The run is over; the frames of the aftermath only count down. Unscaled, so a
        // paused game cannot hold the run open.
        _lingered += engine.GetTime().UnscaledDeltaTime();
        return;
    }
    ++_frames;
    int level = LevelOf(engine.Scenes().ActiveSceneName());
    if (level != _level) {
        _level = level;
        _levelTime = 0.0;
    }
    if (_level != 0) _levelTime += engine.GetTime().DeltaTime();
    if (engine.Scenes().LoadsCompleted() != _loadsSeen) {
        _loadsSeen = engine.Scenes().LoadsCompleted();
        _waitingOnScreen = false;
    }
    if (_config.frames && _frames >= *_config.frames) End(RunResult::Timeout);
    if (_level != 0 && _levelTime > _config.levelTimeLimit) End(RunResult::Timeout);
    if (Done() || _waitingOnScreen || _level == 0) return;
    if (!_config.endOnDialogs && _config.playLevels <= 0) {
        // A player in a window decides what follows a finish or a crash; the built-in
        // driver still presses start for itself.
        if (_config.pressStart) PressStart(engine);
        return;
    }

    if (engine.FindWithTag(Screens::FINISH_PANEL_TAG)) {
        ++_finished;
        if (_config.playLevels <= 0 || _finished >= _config.playLevels) {
            End(RunResult::Finished);
            return;
        }
        ClickIn(engine, Screens::FINISH_PANEL_TAG);
        _waitingOnScreen = true;
    } else if (engine.FindWithTag(Screens::LOSE_PANEL_TAG)) {
        if (_config.playLevels <= 0) {
            End(RunResult::Crashed);
            return;
        }
        ++_crashes;
        ClickIn(engine, Screens::LOSE_PANEL_TAG);
        _waitingOnScreen = true;
    } else if (_config.pressStart) {
        PressStart(engine);
    }
}

void RunDirector::PressStart(engine::Engine& engine) {
    if (!engine.FindWithTag(Screens::START_PANEL_TAG)) return;
    // The first start screen waits for the keys scripted before the start press, counted
    // from two frames on: the screen's buttons get their listeners when their start
    // callbacks run, at the next frame, after that frame's input.
    const long long now = engine.GetTime().FrameCount();
    if (_screenFrame < 0) _screenFrame = now + 2;
    if (!_ledIn && LeadFrames() > 0 && now - _screenFrame < LeadFrames()) return;
    _ledIn = true;
    ClickIn(engine, Screens::START_PANEL_TAG);
    _startFrame = now;
    _nextScripted = 0;
    while (_nextScripted < _config.script.size() && _config.script[_nextScripted].frame < 0) ++_nextScripted;
}

std::string RunDirector::Summary(engine::Engine& engine) const {
    const char* word = "timeout";
    if (_result == RunResult::Finished) word = "finished";
    if (_result == RunResult::Crashed) word = "crashed";
    const game::GameManager* gm = game::GameManager::Instance;
    char buf[256];
    const std::string level = _level == kDaily ? "daily" : std::to_string(_level);
    std::snprintf(buf, sizeof buf, "result: %s level=%s coins=%d time=%.2f", word, level.c_str(),
                  gm ? gm->earnedCoins : 0, engine.GetTime().GameTime());
    std::string s = buf;
    if (_config.playLevels > 0)
        s += " levels=" + std::to_string(_finished) + " crashes=" + std::to_string(_crashes);
    return s;
}

}  // namespace content
