#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;

    ColliderShape Shape() const override;
    bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace engine
