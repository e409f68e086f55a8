#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;
struct PhysicsWorldImpl;

/// A dynamic body: the colliders on its object and below it (down to the next body)
/// move with it. Addable at any time; a body below another body is independent of it.
/// Bodies never sleep. Its fields may change at any time and take effect at the next
/// physics step.
class Rigidbody : public Component {
public:
    /// Axes, in world space, along or about which the body does not move.
    struct Constraints {
        bool freezePositionX = false;
        bool freezePositionY = false;
        bool freezePositionZ = false;
        bool freezeRotationX = false;
        bool freezeRotationY = false;
        bool freezeRotationZ = false;
        bool operator==(const Constraints&) const = default;
    };

    ~Rigidbody() override;

    float mass = 1.f;           ///< kilograms; the centre of mass is the object's origin
    float drag = 0.f;           ///< per step, velocity *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  ///< the same for the angular velocity
    bool useGravity = true;
    Constraints constraints;

    /// World velocity in units per second. Set: frozen axes are zeroed.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// World angular velocity in radians per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    float Speed() const;
    /// A continuous force in newtons for the next step only: the step changes the
    /// velocity by force / mass * dt. Velocity() does not show it until the step ran.
    void AddForce(const Vec3& force);
    /// True while the body is part of a physics world.
    bool InWorld() const { return _record != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct PhysicsWorldImpl;
    void Leave();

    PhysicsWorld* _world = nullptr;
    BodyRecord* _record = nullptr;
    // Kept while the body is out of the world.
    Vec3 _velocity{0.f};
    Vec3 _angularVelocity{0.f};
};

}  // namespace engine
