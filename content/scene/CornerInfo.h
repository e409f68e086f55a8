#pragma once
#include "content/level/LevelRules.h"
#include "content/level/PieceKinds.h"
#include "engine/core/Math.h"

namespace content {

/// Where the scene builder put a corner: its post with the turn it belongs to (+1 right,
/// -1 left; the degrees of its kind of turn).
struct CornerInfo {
    engine::Vec3 post{0.f};
    int side = 0;
    float degrees = TurnDegrees(PieceKind::Corner);
    float radius = LevelRules::Defaults::RADIUS;  ///< distance of the post from the centre lines around it
};

}  // namespace content
