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
/// layer collision matrix, and presses the settings button on the back key.
void RegisterGameScenes(engine::Engine& engine, const LevelSet& levels);

/// The text of shipped level N (1-6), as built into the program.
const char* ShippedLevelText(int level);

}  // namespace content
