/*
 * Describes a box to the physics world and checks a stored description field by field, without
 * building a new one.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

bool BoxCollider::HasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Box && s.center == center && s.size == size && s.RestIsDefault();
}

}  // namespace engine
