#pragma once
#include <cstdint>

namespace game {

/// The game's fixed strings and numbers: tags, the hook ray's layer mask, animation
/// parameter names, tuning values, saved-progress keys and level-name parts. Scene
/// content carries the same tags, layers and parameter names.
struct Constants {
    struct Tags {
        static constexpr const char* GRAP_POINT = "GrapPoint";
        static constexpr const char* PLAYER = "Player";
        static constexpr const char* BOT = "Bot";
        static constexpr const char* FINISH = "Finish";
        static constexpr const char* HOOK_POOL = "HookPool";
        static constexpr const char* WALL = "Wall";
        static constexpr const char* PLAYER_HOOK = "HookPlayer";
        static constexpr const char* CRACKER = "Cracker";
        static constexpr const char* WAYPOINT = "Waypoint";
        static constexpr const char* PROGRESS_BAR = "ProgressBar";
    };
    struct LayerMasks {
        /// The mask value itself: it selects collision layer 3 (grapple points) only.
        static constexpr int32_t GRAPLE_POINT = 8;
    };
    struct Animations {
        static constexpr const char* FINISH_TRIGGER = "Finish";
        static constexpr const char* SETTINGS_SHOW = "IsShown";
    };
    struct IngameValues {
        static constexpr float BONUS_TIMER = 0.1f;
        static constexpr float BONUS_DRIFT_DISTANCE = 10.0f;
        static constexpr int32_t START_MONEY = 100;
        static constexpr int32_t MAX_LEVELS = 6;
    };
    struct PrefsTags {
        static constexpr const char* MONEY = "Money";
        static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
        static constexpr const char* SOUND = "Sound";
        static constexpr const char* VIBRO = "Vibro";
    };
    struct Values {
        static constexpr const char* LEVEL_UI_NAME = "LEVEL";
        static constexpr const char* LEVEL_SCENE_NAME = "Level_";
    };
};

}  // namespace game
