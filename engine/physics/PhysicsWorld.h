#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsWorldImpl;

/// The rigid-body world (single precision, gravity -9.81 along y). Each PhysicsStep
/// writes the transforms code has moved into the simulation, runs exactly one step,
/// writes the bodies' new poses back into their transforms, then reports the contacts
/// that began, went on or ended, to the components of both sides.
///
/// Contacts are tracked per pair of colliders. A pair reports only if at least one side
/// has a body or has been moved by code; two colliders of one body never report, nor
/// pairs whose layers the collision matrix rules out. Trigger pairs report entry and
/// exit; solid pairs (one side with a body) entry, stay and exit. Each side's callback
/// goes to its collider's object and, when different, to its body's object, and is
/// handed the other side's collider. A collider that leaves the world drops its pairs
/// without an exit.
///
/// A touch begins when two colliders overlap (a contact at negative distance) and ends
/// when they are 0.02 units apart, or have had no contact points for two steps running:
/// the solver holds a pushing contact at about zero gap, and Bullet then loses and finds
/// its points from step to step.
///
/// Add the world to the engine before any collider or body is enabled: components look
/// it up when they enable.
class PhysicsWorld : public System {
public:
    /// Every layer except layer 2, which rays ignore unless asked for.
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << 2);

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;

    void PhysicsStep(Engine& engine, float dt) override;
    void OnReparented(GameObject& object) override;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    /// Layers 0-31; every pair collides until told otherwise. Symmetric.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    /// The first collider along the ray within `maxDistance` whose object's layer is in
    /// `layerMask`. Triggers count; colliders that contain the origin do not. Sees
    /// every transform as it is now, also those moved since the last step.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) {
        return Raycast(origin, direction, maxDistance, kDefaultRaycastMask, hit);
    }

    /// Pose for drawing `object` between the last two physics steps: the body's pose at
    /// the step before the last one blended toward its pose after the last one by
    /// `alpha` (0 to 1, as System::Render hands it out). Works for the body's object
    /// and for anything below it, which keeps its current offset from the body. False
    /// when neither the object nor an ancestor has a body in the world: draw the
    /// transform as it is.
    bool InterpolatedPose(const GameObject& object, float alpha, Vec3& position, Quat& rotation) const;

    size_t BodyCount() const;
    size_t ColliderCount() const;
    /// Pairs touching after the last step (for tests and tools).
    size_t ContactCount() const;
    /// Wall seconds spent inside Bullet's own steps since the world was made, and their
    /// number: what the rest of a frame is weighed against in the benchmarks.
    double SimulationSeconds() const;
    uint64_t SimulationSteps() const;
    /// Wall seconds spent inside Bullet's ray tests since the world was made.
    double QuerySeconds() const;

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsWorldImpl> _impl;
};

}  // namespace engine
