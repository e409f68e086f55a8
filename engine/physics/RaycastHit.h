#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// The first thing a ray met. Pointers are valid until the end of the frame.
struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;  ///< from the ray's origin, in world units
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, if any
    /// The object of the collider's body when it has one, else the collider's own object.
    GameObject* object = nullptr;
};

}  // namespace engine
