#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

/// What a collider is made of, in its object's local space before the object's scale.
/// The physics world rebuilds a collider whenever this description changes.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh };
    Kind kind = Kind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};       ///< box: full edge lengths
    float radius = 0.5f;  ///< sphere and capsule
    float height = 2.f;   ///< capsule: end to end, caps included
    int direction = 1;    ///< capsule axis: 0 x, 1 y, 2 z
    /// Convex mesh: the points the hull is built around (not owned).
    const std::vector<Vec3>* points = nullptr;
    size_t pointCount = 0;
    /// Convex mesh taken from a mesh: holds it alive while the hull is built from it.
    MeshPtr mesh;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
