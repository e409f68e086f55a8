#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/level/LevelDesc.h"
#include "engine/core/Engine.h"

namespace content {

/// The levels a run plays: the six shipped ones, or one level file standing in for the
/// level it is played as.
struct LevelSet {
    std::vector<std::shared_ptr<const LevelDesc>> levels;  ///< index 0 is level 1
};

/// Reads the six shipped levels (built into the program). A shipped level that fails to
/// load is a build fault: the message is returned in `error`.
bool LoadShippedLevels(LevelSet& out, std::string& error);

/// Registers "Boot" and "Level_1" ... "Level_6" with the engine's scene manager, sets the
/// layer collision matrix, and presses the settings button on the back key. `firstScene`,
/// when given, is loaded after Boot instead of the current level's.
void RegisterGameScenes(engine::Engine& engine, const LevelSet& levels, const std::string& firstScene = "");

/// The daily track's scene name.
inline constexpr const char* DAILY_SCENE = "Daily";
/// Registers (or replaces) the daily track's scene for `date` (YYYYMMDD), and tells the
/// built-in driver its corners.
void RegisterDailyScene(engine::Engine& engine, std::shared_ptr<const LevelDesc> desc, int date);
/// The date of the daily track registered last, or 0.
int DailySceneDate();

/// The text of shipped level N (1-6), as built into the program.
const char* ShippedLevelText(int level);

}  // namespace content
