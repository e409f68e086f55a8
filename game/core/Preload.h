#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

/// The loading screen of the first scene: on start it loads the current level's scene in
/// the background and shows the progress on a fill image. Runs once per boot; later level
/// changes load their scenes directly.
class Preload : public engine::Component {
public:
    /// The loading bar; its fill amount runs from 0 to 1.
    engine::Ref<engine::Image> _loadImg;
    /// A scene the scene data names to load instead of the current level's (the daily
    /// track asked for on the command line); empty: the current level's.
    std::string _sceneName;

    void OnStart() override;

    /// Loads the scene of GameManager::Instance->currentLevel (or _sceneName), read when the load starts,
    /// and fills the bar each frame until the scene activates (which destroys this object).
    engine::Routine LoadAsync();

    /// "Level_" followed by the level number in decimal.
    static std::string LevelSceneName(int level);
    /// The bar's fill for a load progress in [0, 1]: full from 0.9 on.
    static float FillFor(float progress);

private:
    void LoadLevel();
};

}  // namespace game
