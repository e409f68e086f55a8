/*
 * Packs the sphere's current centre and radius into a ColliderShape, and compares such a
 * description with them by exact equality.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereCollider::HasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Sphere && s.center == center && s.radius == radius &&
           s.RestIsDefault();
}

}  // namespace engine
