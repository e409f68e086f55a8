#pragma once
// Private to engine/physics: Bullet shapes built from collider descriptions.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btVector3.h>

#include "engine/physics/ColliderShape.h"

namespace engine {

/// The measures of a built shape, in the shape's own frame (centred, scaled), for
/// point-inside tests.
struct ShapeInfo {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    btVector3 halfExtents{0, 0, 0};  ///< box; also the bounds of a hull
    float radius = 0.f;              ///< sphere, capsule
    float halfHeight = 0.f;          ///< capsule: half the distance between the cap centres
    int axis = 1;                    ///< capsule
    std::vector<btVector4> planes;   ///< hull: outward normal and offset, n·p = w on the face
};

/// Builds the shape of `desc` with the object's absolute scale applied; null when the
/// description gives nothing to build (a mesh without points).
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& desc, const Vec3& scale, ShapeInfo& info);

/// True when `point` (in the shape's frame) lies strictly inside the shape.
bool ShapeContains(const ShapeInfo& info, const btVector3& point);

}  // namespace engine
