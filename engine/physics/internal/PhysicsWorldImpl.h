#pragma once
// Private to engine/physics: the Bullet world behind PhysicsWorld.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
class Rigidbody;
struct PhysicsWorldImpl;

/// Broadphase rule for new pairs: see PhysicsWorldImpl::PairAllowed.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    const PhysicsWorldImpl& world;
};

/// Owns the Bullet world and a record for every collider and body in it.
struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(const PhysicsSettings& settings);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // --- membership ----------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    /// Looks up the owner of every collider in the subtree again.
    void RefreshOwners(const GameObject& root);
    BodyRecord* NearestBody(const GameObject& object) const;
    /// The records of the colliders in the world on `object` and below it.
    static void CollectRecords(const GameObject& object, std::vector<ColliderRecord*>& out);

    // --- stepping -----------------------------------------
    /// Writes what code changed into Bullet. `step`: also rebuilds changed shapes and
    /// settings, and marks new static colliders as settled.
    void Sync(bool step);
    /// Takes every collision object out of the world and back in, then sweeps.
    void RefilterAll(bool step);
    void SweepAll(bool step);
    /// Between steps: only the bodies and colliders at or below a transform that changed.
    void SyncMoved();
    void CollectMoved(const GameObject& object);
    void SyncBody(BodyRecord& b, bool step);
    void SyncCollider(ColliderRecord& r, bool step);
    /// `step` only: builds the collider again if its shape, trigger flag or layer changed.
    bool RebuildChangedShape(ColliderRecord& r);
    /// The transform changed: a new scale rebuilds, a new pose moves.
    void FollowTransform(ColliderRecord& r, bool step);
    void MoveStandalone(ColliderRecord& r, bool step);
    void MoveInCompound(ColliderRecord& r, bool step);
    void Step(float dt);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);

    // --- queries used by the filter, the contacts and rays ------------------------
    bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
    /// The collider a collision object (and, for a body, a child index) stands for.
    ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;
    bool LayersCollide(int a, int b) const { return (layerRows[a & 31] >> (b & 31)) & 1u; }
    bool LayerBitsCollide(uint32_t a, uint32_t b) const;
    /// Whether a touching pair reports at all (the contact rules).
    bool Reportable(const ColliderRecord& a, const ColliderRecord& b) const;
    bool ContainsPoint(const ColliderRecord& record, const btVector3& worldPoint) const;

    // --- helpers ---------------------------------------------------------------------
    void Detach(ColliderRecord& r);
    void Attach(ColliderRecord& r);
    void Reattach(ColliderRecord& r, BodyRecord* owner);
    void Rebuild(ColliderRecord& r);
    void AddStandalone(ColliderRecord& r);
    void RebuildCompound(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    void ReadBack();
    btTransform ColliderWorldPose(const ColliderRecord& r) const;
    btTransform PoseInBody(const ColliderRecord& r, const BodyRecord& b) const;

    const PhysicsSettings settings;  // the room the lists make at first
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;     // in order of entry
    std::vector<std::unique_ptr<ColliderRecord>> spareRecords;  // of colliders gone, for reuse
    std::vector<std::unique_ptr<BodyRecord>> bodies;            // in order of entry
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
    uint32_t layerRows[32];
    uint64_t nextSerial = 1;
    bool refilter = false;           // the layer matrix changed: every pair is judged again
    bool boundsStale = false;        // bodies moved since their broadphase bounds were taken
    uint64_t syncedStamp = 0;        // Transform::LatestStamp() when the last Sync ended
    double simulationSeconds = 0.0;  // wall time inside stepSimulation, for benchmarks
    uint64_t simulationSteps = 0;
    double querySeconds = 0.0;  // wall time inside Bullet's ray tests, for benchmarks
    ContactTracker contacts;
    std::vector<std::pair<int, BodyRecord*>> readOrder;  // ReadBack's, kept for its memory
    std::vector<ColliderRecord*> subtreeRecords;         // RefreshOwners', likewise
    Engine* engine = nullptr;         // of the first collider or body: its list of changed transforms
    std::vector<Transform*> touched;  // SyncMoved's, kept for their memory
    std::vector<BodyRecord*> movedBodies;
    std::vector<ColliderRecord*> movedColliders;
};

}  // namespace engine
