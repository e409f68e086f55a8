/*
 * Loads one scene in the background while a routine copies the load's progress to the bar once a
 * frame. The routine settles on a level that has a scene, lets a known _sceneName take its place,
 * and ends without a bar if no load starts.
 */
#include "game/core/Preload.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

std::string Preload::LevelSceneName(int level) {
    return Constants::Values::LEVEL_SCENE_NAME + std::to_string(level);
}

float Preload::FillFor(float progress) {
    // A progress of 0.45 gives a half-full bar; past 0.9 the quotient exceeds 1 and the clamp
    // holds it.
    return engine::Clamp01(progress / 0.9f);
}

void Preload::OnStart() {
    LoadLevel();
}

void Preload::LoadLevel() {
    StartRoutine(LoadAsync());
}

engine::Routine Preload::LoadAsync() {
    engine::SceneManager& scenes = GetEngine().Scenes();
    GameManager* gm = GameManager::Instance;
    int level = gm ? gm->currentLevel : 1;
    // A damaged or hand-edited save must not leave the player on the loading screen.
    if (level < 1 || level > Constants::IngameValues::MAX_LEVELS || !scenes.Has(LevelSceneName(level))) {
        engine::LogWarning("saved level " + std::to_string(level) + " has no scene; loading level 1");
        level = 1;
        // Written back so that later readers of currentLevel get the level chosen here.
        if (gm) gm->currentLevel = 1;
    }
    const bool named = !_sceneName.empty() && scenes.Has(_sceneName);
    std::shared_ptr<engine::AsyncLoad> load = scenes.LoadAsync(named ? _sceneName : LevelSceneName(level));
    if (!load) co_return;
    while (!load->isDone) {
        if (engine::Image* bar = _loadImg.Get()) bar->fillAmount = FillFor(load->progress);
        co_await engine::NextFrame();
    }
}

}  // namespace game
