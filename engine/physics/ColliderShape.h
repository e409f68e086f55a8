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
    static constexpr float kSize = 1.f, kRadius = 0.5f, kHeight = 2.f;
    static constexpr int kDirection = 1;

    Kind kind = Kind::Box;
    Vec3 center{0.f};
    Vec3 size{kSize};            ///< box: full edge lengths
    float radius = kRadius;      ///< sphere and capsule
    float height = kHeight;      ///< capsule: end to end, caps included
    int direction = kDirection;  ///< capsule axis: 0 x, 1 y, 2 z
    /// Convex mesh: the points the hull is built around (not owned).
    const std::vector<Vec3>* points = nullptr;
    size_t pointCount = 0;
    /// Convex mesh taken from a mesh: holds it alive while the hull is built from it.
    MeshPtr mesh;

    bool operator==(const ColliderShape&) const = default;

    /// Whether the fields its kind does not use hold their defaults (no points, no mesh,
    /// no sizes of another kind): a description equal in the used fields to the one a
    /// collider of that kind builds is then equal to it whole.
    bool RestIsDefault() const {
        const bool box = kind == Kind::Box, sphere = kind == Kind::Sphere, capsule = kind == Kind::Capsule;
        return !points && pointCount == 0 && !mesh && (box || size == Vec3(kSize)) &&
               (sphere || capsule || radius == kRadius) &&
               (capsule || (height == kHeight && direction == kDirection));
    }
};

}  // namespace engine
