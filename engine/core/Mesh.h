#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangle mesh data in the object's local space, shared by the renderer (drawing,
/// bounds) and by physics (convex mesh colliders).
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      ///< one per position, or empty
    std::vector<Vec4> colors;       ///< one per position (multiplied with the material), or empty: white
    std::vector<uint32_t> indices;  ///< three per triangle
};
using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
