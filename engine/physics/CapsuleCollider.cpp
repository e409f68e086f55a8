/*
 * Does the same for a capsule: the fields Shape() leaves alone keep their defaults, which
 * HasShape() checks through RestIsDefault(), so its answer equals a full comparison.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

bool CapsuleCollider::HasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Capsule && s.center == center && s.radius == radius &&
           s.height == height && s.direction == direction && s.RestIsDefault();
}

}  // namespace engine
