#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in its object's local space.
class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};  ///< full edge lengths, before the object's scale

    ColliderShape Shape() const override;
    bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace engine
