#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one local axis; `height` runs end to end, caps included.
class CapsuleCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  ///< 0 x, 1 y, 2 z

    ColliderShape Shape() const override;
    bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace engine
