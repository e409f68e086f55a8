#pragma once
#include "engine/core/Math.h"

namespace content {

/// Where the scene builder put a corner: its post with the turn it belongs to (+1 right,
/// -1 left; 90 or 180 degrees).
struct CornerInfo {
    engine::Vec3 post{0.f};
    int side = 0;
    float degrees = 90.f;
    float radius = 12.f;  ///< distance of the post from the centre lines around it
};

}  // namespace content
