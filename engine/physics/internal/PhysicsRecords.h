#pragma once
// Private to engine/physics: what the world keeps for each collider and body.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {

class Collider;
class GameObject;
struct BodyRecord;
struct PhysicsWorldImpl;

/// What a Bullet collision object stands for (its user index).
enum ProxyKind : int { kProxyNone = 0, kProxyBody = 1, kProxyCollider = 2 };

/// One collider in the world. Solid colliders of a body are children of the body's
/// compound shape; every other collider (static, kinematic, or a trigger, also one of
/// a body) is a collision object of its own.
struct ColliderRecord {
    Collider* collider = nullptr;
    PhysicsWorldImpl* world = nullptr;
    uint64_t serial = 0;  ///< creation order: keeps contact reports in a fixed order

    // What the shape was built from.
    ColliderShape desc;
    Vec3 scale{1.f};
    bool trigger = false;
    int layer = 0;

    std::unique_ptr<btCollisionShape> shape;
    ShapeInfo info;

    BodyRecord* owner = nullptr;                ///< nearest body up the hierarchy
    int childIndex = -1;                        ///< in the owner's compound, for solid colliders of a body
    std::unique_ptr<btCollisionObject> object;  ///< colliders that are objects of their own

    bool kinematic = false;  ///< no body, and moved by code since it settled
    bool settled = false;    ///< a physics step has seen it; later moves are code moves
    uint64_t stamp = 0;      ///< transform change stamp when the pose was last written
    btTransform pose;        ///< last pose written: world, or relative to the owner's body
    /// For a collider of a body: the change stamp of the transforms between it and the body
    /// when `pose` was written, which is all the pose within the body follows.
    uint64_t inBodyStamp = 0;

    bool DynamicSide() const { return owner != nullptr || kinematic; }
};

/// One Rigidbody in the world.
struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;  ///< order of entry
    GameObject* object = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;  ///< index = child index in the compound
    uint32_t layerBits = 0;                 ///< layers of the children

    // Settings last applied.
    float mass = 0.f;
    bool useGravity = true;
    Rigidbody::Constraints constraints;

    // Transform as last written or checked: a different pose means code moved it.
    uint64_t stamp = 0;
    Vec3 syncedPosition{0.f};
    Quat syncedRotation{1.f, 0.f, 0.f, 0.f};

    // Poses after the last two steps, for drawing in between.
    Vec3 previousPosition{0.f}, currentPosition{0.f};
    Quat previousRotation{1.f, 0.f, 0.f, 0.f}, currentRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine
