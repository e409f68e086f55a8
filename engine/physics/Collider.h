#pragma once
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;
struct PhysicsWorldImpl;

/// Base of every shape that takes part in physics. A collider belongs to the nearest
/// enabled Rigidbody on its object or above it (looked up again when the hierarchy
/// changes); without one it is static, and kinematic once code moves it. It is in the
/// world while it is active and enabled and the engine has a PhysicsWorld.
/// Fields may change at any time; the world picks the change up before its next step.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports entry and exit but never pushes anything.
    bool isTrigger = false;
    PhysicsMaterial material;

    /// Puts the material back to the default surface.
    void ClearMaterial() { material = PhysicsMaterial{}; }

    /// The body this collider moves with, or null when it is static or kinematic.
    Rigidbody* AttachedRigidbody() const;
    /// The object a hit on this collider names: its body's object, else its own.
    GameObject& HitObject() const;
    /// True while the collider is part of a physics world.
    bool InWorld() const { return _record != nullptr; }

    /// The shape in local space; the world rebuilds the collider when it changes.
    virtual ColliderShape Shape() const = 0;
    /// Whether Shape() would equal `shape` now. The world asks before every step, so the
    /// plain shapes answer from their fields without building a description.
    virtual bool HasShape(const ColliderShape& shape) const { return Shape() == shape; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct PhysicsWorldImpl;
    void Leave();

    PhysicsWorld* _world = nullptr;
    ColliderRecord* _record = nullptr;
};

}  // namespace engine
