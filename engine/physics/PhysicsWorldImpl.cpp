#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/BlockPool.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine {

namespace {

constexpr float kMinMass = 1e-4f;
constexpr float kMinScale = 1e-4f;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr float kBoundsPrediction = 0.5f;  // measured: a level steps about a fifth faster

// Bullet makes and drops small records all through a race (tree nodes as things start and
// stop moving, the pair records of compound shapes as cars meet, the objects of hooks); its
// allocator is a process-wide setting, taken before the first world allocates anything, so
// every block it frees is one this pool gave out.
void* BulletAllocate(size_t size) {
    return BlockPool::Allocate(size);
}
void BulletFree(void* block) {
    BlockPool::Free(block);
}
[[maybe_unused]] const bool kBulletPooled = (btAlignedAllocSetCustom(&BulletAllocate, &BulletFree), true);

// Children of one compound may sit on different layers: the matrix is applied child by child.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // AddCollider and Rebuild put the record on each leaf shape. A shape without one is not judged
    // by layer and lets the pair through.
    auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    if (!ra || !rb) return true;
    return ra->world->LayersCollide(ra->layer, rb->layer);
}

// Per-collider materials, also for children of a compound: the wrappers carry the leaf shapes.
bool MixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    auto* r0 = static_cast<const ColliderRecord*>(w0->getCollisionShape()->getUserPointer());
    auto* r1 = static_cast<const ColliderRecord*>(w1->getCollisionShape()->getUserPointer());
    if (!r0 || !r1) return true;
    const PhysicsMaterial& m0 = r0->collider->material;
    const PhysicsMaterial& m1 = r1->collider->material;
    // The plain average replaces what Bullet combined by itself: frictions of 0.2 and 0.6 give
    // 0.4.
    point.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
    point.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    return true;
}

// Shapes are built from this scale, so it must be positive: a mirrored axis of -2 counts as 2, and
// a flattened axis of 0 becomes 0.0001.
Vec3 AbsScale(const Transform& t) {
    return glm::max(glm::abs(t.LossyScale()), Vec3(kMinScale));
}

bool Near(const Vec3& a, const Vec3& b, float eps) {
    Vec3 d = glm::abs(a - b);
    return d.x <= eps && d.y <= eps && d.z <= eps;
}

// q and -q are the same rotation, so b is flipped to a's side before the components are compared.
bool SameRotation(const Quat& a, const Quat& b) {
    float s = glm::dot(a, b) < 0.f ? -1.f : 1.f;
    return std::abs(a.x - s * b.x) <= 1e-6f && std::abs(a.y - s * b.y) <= 1e-6f &&
           std::abs(a.z - s * b.z) <= 1e-6f && std::abs(a.w - s * b.w) <= 1e-6f;
}

bool SamePose(const Vec3& pa, const Quat& qa, const Vec3& pb, const Quat& qb) {
    return Near(pa, pb, 1e-5f) && SameRotation(qa, qb);
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return SamePose(FromBt(a.getOrigin()), FromBt(a.getRotation()), FromBt(b.getOrigin()),
                    FromBt(b.getRotation()));
}

// Counts ancestors: 0 for a root object, 2 for a grandchild, whether or not the objects between
// carry a body.
int Depth(const GameObject& object) {
    int d = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++d;
    return d;
}

// Nearest hit that passes the layer mask and does not contain the ray's origin.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorldImpl& w, const btVector3& origin, uint32_t layerMask)
        : world(w), from(origin), mask(layerMask) {}

    // What addSingleResult would throw away is never tested against the ray, the costly
    // part of a ray: colliders the mask rules out (triggers on the ignore-ray layer) and
    // those around the ray's start (the body of the car that looks ahead).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (o->getUserIndex()) {
            case kProxyCollider:
                return Wanted(*static_cast<const ColliderRecord*>(o->getUserPointer()));
            case kProxyBody:
                for (const ColliderRecord* r : static_cast<const BodyRecord*>(o->getUserPointer())->children)
                    if (Wanted(*r)) return true;
                return false;
            default:
                return true;
        }
    }
    // The layer the object has now, as addSingleResult reads it.
    bool Wanted(const ColliderRecord& r) const {
        return ((mask >> r.collider->Object().Layer()) & 1u) && !world.ContainsPoint(r, from);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the index of the child in m_triangleIndex. With no shape
        // info, -1 leaves the choice to Resolve.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = world.Resolve(r.m_collisionObject, child);
        if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Reads the object's layer now, not the copy in the record, so a layer changed since the
        // last step already counts for rays.
        int layer = rec->collider->Object().Layer();
        // A rejected hit returns the old fraction unchanged. The ray is not shortened, and a
        // collider behind this one can still be found.
        if (!((mask >> layer) & 1u) || world.ContainsPoint(*rec, from)) return m_closestHitFraction;
        best = rec;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const PhysicsWorldImpl& world;
    btVector3 from;
    uint32_t mask;
    ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

// Bullet asks this when two bounds begin to overlap, and m_clientObject is then the collision
// object behind each proxy.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return world.PairAllowed(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                             *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

namespace {
constexpr int kRayStack = 512;  // tree nodes waiting on a ray's walk: 4 KB
}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(const PhysicsSettings& s) : settings(s), contacts(s.contacts) {
    for (uint32_t& row : layerRows) row = ~0u;
    colliders.reserve(settings.colliders);
    spareRecords.reserve(settings.colliders);
    touched.reserve(Engine::kFirstTouched);
    movedBodies.reserve(settings.colliders);
    movedColliders.reserve(settings.colliders);
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep and keep their bounds; only what moves is updated, and the
    // bounds of moving things stretch ahead of them so the tree is rebuilt less often.
    world.setForceUpdateAllAabbs(false);
    broadphase.setVelocityPrediction(kBoundsPrediction);
    // A ray walks the broadphase tree on a stack Bullet keeps and makes at the first ray;
    // made here, with room for a deep tree, no ray of the race allocates.
    for (int i = 0; i < broadphase.m_rayTestStacks.size(); ++i)
        broadphase.m_rayTestStacks[i].reserve(kRayStack);
    // Bullet offers these hooks as process-wide functions; they read only the records.
    gContactAddedCallback = &MixMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// Everything leaves the Bullet world before the records are freed, and the components' back
// pointers are nulled because colliders and bodies may outlive this world. Colliders inside a
// compound have no object of their own and go with their body.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    contacts.Clear();
    for (auto& r : colliders) {
        if (r->object) world.removeCollisionObject(r->object.get());
        r->collider->_record = nullptr;
        r->collider->_world = nullptr;
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        b->rb->_record = nullptr;
        b->rb->_world = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// --- membership ---------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    if (c._record) return;
    std::unique_ptr<ColliderRecord> owned;
    if (spareRecords.empty()) {
        owned = std::make_unique<ColliderRecord>();
    } else {
        owned = std::move(spareRecords.back());
        spareRecords.pop_back();
    }
    ColliderRecord& r = *owned;
    r.collider = &c;
    r.world = this;
    if (!engine) engine = &c.GetEngine();
    r.serial = nextSerial++;
    r.desc = c.Shape();
    r.trigger = c.isTrigger;
    r.layer = c.Object().Layer();
    r.scale = AbsScale(c.GetTransform());
    r.shape = BuildShape(r.desc, r.scale, r.info);
    if (r.shape) r.shape->setUserPointer(&r);
    r.owner = NearestBody(c.Object());
    c._record = &r;
    colliders.push_back(std::move(owned));
    Attach(r);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
    ColliderRecord* r = c._record;
    if (!r) return;
    Detach(*r);
    // Contacts are dropped by serial, not by address: the record itself may soon serve another
    // collider, under a new serial.
    contacts.Forget(r->serial);
    c._record = nullptr;
    // Records stand in order of entry, so by serial.
    auto it = std::lower_bound(colliders.begin(), colliders.end(), r->serial,
                               [](const auto& p, uint64_t serial) { return p->serial < serial; });
    if (it != colliders.end() && it->get() == r) {
        // Kept for the next collider: hooks leave and join the world at every throw.
        std::unique_ptr<ColliderRecord> spare = std::move(*it);
        colliders.erase(it);
        // The object goes first, as it holds a raw pointer to the shape.
        spare->object.reset();
        spare->shape.reset();
        ColliderRecord fresh;
        fresh.pose.setIdentity();  // written before it is read, like a new record's
        *spare = std::move(fresh);
        spareRecords.push_back(std::move(spare));
    }
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
    if (rb._record) return;
    if (bodyByObject.count(&rb.Object())) {
        LogWarning("a second Rigidbody on one object stays out of the physics world");
        return;
    }
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.rb = &rb;
    b.serial = nextSerial++;
    b.object = &rb.Object();
    if (!engine) engine = &rb.GetEngine();
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kProxyBody);
    b.body->setUserPointer(&b);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);

    Transform& t = b.object->transform;
    b.syncedPosition = b.previousPosition = b.currentPosition = t.Position();
    b.syncedRotation = b.previousRotation = b.currentRotation = t.Rotation();
    b.stamp = t.ChangeStamp();
    btTransform pose = MakeBtTransform(b.syncedPosition, b.syncedRotation);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(ToBt(rb._velocity));
    b.body->setAngularVelocity(ToBt(rb._angularVelocity));
    b.body->setInterpolationLinearVelocity(ToBt(rb._velocity));
    b.body->setInterpolationAngularVelocity(ToBt(rb._angularVelocity));

    rb._record = &b;
    bodyByObject[b.object] = &b;
    bodies.push_back(std::move(owned));
    RebuildCompound(b);

    // Colliders at or below the new body now belong to it, unless a nearer body holds them.
    RefreshOwners(*b.object);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRecord* bp = rb._record;
    if (!bp) return;
    BodyRecord& b = *bp;
    // The velocities go back into the component, where AddBody picks them up if the body joins
    // again.
    rb._velocity = FromBt(b.body->getLinearVelocity());
    rb._angularVelocity = FromBt(b.body->getAngularVelocity());
    world.removeRigidBody(b.body.get());
    // Erased before the colliders look for a new owner, or NearestBody would hand them this same
    // body again.
    bodyByObject.erase(b.object);
    rb._record = nullptr;

    // Its colliders fall to the next body up, or become static.
    std::vector<ColliderRecord*> orphans;
    for (auto& r : colliders)
        if (r->owner == &b) orphans.push_back(r.get());
    // The body is already out of the world, so its list is emptied at once instead of rebuilding
    // its compound for each collider that leaves.
    b.children.clear();
    for (ColliderRecord* r : orphans) {
        // Triggers below the body have their own object. Attach makes a new one, because the flags
        // chosen in AddStandalone depend on the owner.
        if (r->object) {
            world.removeCollisionObject(r->object.get());
            r->object.reset();
        }
        r->childIndex = -1;
        r->owner = NearestBody(r->collider->Object());
        r->kinematic = false;
        Attach(*r);
    }
    auto it = std::find_if(bodies.begin(), bodies.end(), [bp](const auto& p) { return p.get() == bp; });
    if (it != bodies.end()) bodies.erase(it);
}

void PhysicsWorldImpl::RefreshOwners(const GameObject& root) {
    // Only the subtree is walked (hooks change parents at every throw); its colliders are
    // then handled in order of entry, as a walk over every collider would.
    subtreeRecords.clear();
    CollectRecords(root, subtreeRecords);
    std::sort(subtreeRecords.begin(), subtreeRecords.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (ColliderRecord* r : subtreeRecords) {
        BodyRecord* nearest = NearestBody(r->collider->Object());
        // Only a changed owner is worth a Reattach, which can rebuild the compounds of both the
        // old and the new body.
        if (nearest != r->owner) Reattach(*r, nearest);
    }
}

void PhysicsWorldImpl::CollectRecords(const GameObject& object, std::vector<ColliderRecord*>& out) {
    for (const auto& c : object.Components())
        if (auto* collider = ComponentCast::To<Collider>(c.get()); collider && collider->_record)
            out.push_back(collider->_record);
    for (const Transform* child : object.transform.Children()) CollectRecords(child->Object(), out);
}

// The search starts at the object itself, so a body on the same object wins over one further up.
// Null means that no body holds it.
BodyRecord* PhysicsWorldImpl::NearestBody(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto it = bodyByObject.find(o);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// Takes the collider out of Bullet but leaves its shape and owner set. Erasing a child shifts
// those after it, and RebuildCompound gives them their new indices. Does no harm to a collider
// that was never attached.
void PhysicsWorldImpl::Detach(ColliderRecord& r) {
    if (r.object) {
        world.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    if (r.owner) {
        auto& children = r.owner->children;
        auto it = std::find(children.begin(), children.end(), &r);
        if (it != children.end()) {
            children.erase(it);
            r.childIndex = -1;
            RebuildCompound(*r.owner);
        }
    }
    r.childIndex = -1;
}

// A trigger stays separate even below a body, because "no contact response" is a flag of a whole
// collision object and would otherwise apply to the body's solid children too.
void PhysicsWorldImpl::Attach(ColliderRecord& r) {
    if (!r.shape) return;
    if (r.owner && !r.trigger) {
        r.owner->children.push_back(&r);
        RebuildCompound(*r.owner);
    } else {
        AddStandalone(r);
    }
}

void PhysicsWorldImpl::Reattach(ColliderRecord& r, BodyRecord* owner) {
    // Detach finds the old compound through r.owner, so the owner may change only afterwards.
    Detach(r);
    r.owner = owner;
    if (owner) r.kinematic = false;
    Attach(r);
}

// Detach comes first, while the old shape still exists: the collision object or the compound
// points at it until then. The new shape needs its user pointer again, as the layer and material
// hooks read it.
void PhysicsWorldImpl::Rebuild(ColliderRecord& r) {
    Detach(r);
    r.shape = BuildShape(r.desc, r.scale, r.info);
    if (r.shape) r.shape->setUserPointer(&r);
    Attach(r);
}

void PhysicsWorldImpl::AddStandalone(ColliderRecord& r) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.shape.get());
    object->setUserIndex(kProxyCollider);
    object->setUserPointer(&r);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // The trigger still produces contacts to report, but pushes nothing.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= r.DynamicSide() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    // The pose and stamp written here are what Sync later compares with, so entering the world
    // does not count as a move.
    r.pose = ColliderWorldPose(r);
    r.stamp = r.collider->GetTransform().ChangeStamp();
    object->setWorldTransform(r.pose);
    object->setInterpolationWorldTransform(r.pose);
    r.object = std::move(object);
    // Explicit groups and masks: the pair filter alone decides, also for kinematic and
    // static pairs, which Bullet's defaults would drop.
    world.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
    // Bullet refreshes the bounds of active objects only, so what may move must never fall asleep,
    // while a static collider costs nothing per step.
    r.object->forceActivationState(r.DynamicSide() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorldImpl::RebuildCompound(BodyRecord& b) {
    // Out of the world while the shape changes, so no cached pair keeps the old one.
    if (b.body->getBroadphaseHandle()) world.removeRigidBody(b.body.get());
    auto compound = std::make_unique<btCompoundShape>();
    b.layerBits = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord& r = *b.children[i];
        r.childIndex = static_cast<int>(i);
        r.pose = PoseInBody(r, b);
        r.stamp = r.collider->GetTransform().ChangeStamp();
        r.inBodyStamp = r.collider->GetTransform().ChangeStampBelow(b.object->transform);
        compound->addChildShape(r.pose, r.shape.get());
        b.layerBits |= 1u << (r.layer & 31);
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    ApplySettings(b);
    world.addRigidBody(b.body.get(), kAllGroups, kAllGroups);
    // A sleeping body would ignore the velocities code sets.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    ApplyGravity(b);
}

void PhysicsWorldImpl::ApplySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.rb;
    // These copies are what Sync compares with the component to notice a changed setting.
    b.mass = rb.mass;
    b.constraints = rb.constraints;
    b.useGravity = rb.useGravity;
    float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(0.f, 0.f, 0.f);
    // A compound without children has no extent to derive inertia from. The zero left here means
    // infinite inertia to Bullet, so torques do not turn such a body.
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
    const Rigidbody::Constraints& c = rb.constraints;
    // A factor of 0 cancels forces and impulses along that axis, and 1 leaves it free.
    b.body->setLinearFactor(btVector3(c.freezePositionX ? 0.f : 1.f, c.freezePositionY ? 0.f : 1.f,
                                      c.freezePositionZ ? 0.f : 1.f));
    b.body->setAngularFactor(btVector3(c.freezeRotationX ? 0.f : 1.f, c.freezeRotationY ? 0.f : 1.f,
                                       c.freezeRotationZ ? 0.f : 1.f));
    b.body->updateInertiaTensor();
    // Bullet turns the acceleration into a force using the body's mass, so this follows
    // setMassProps.
    ApplyGravity(b);
}

void PhysicsWorldImpl::ApplyGravity(BodyRecord& b) {
    int flags = b.body->getFlags();
    if (b.useGravity) {
        b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(world.getGravity());
    } else {
        // Without the flag, Bullet would give the body the world's gravity again each time it is
        // added.
        b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0.f, 0.f, 0.f));
    }
}

// Carries no scale: the scale is already built into the shape, and only the centre's offset is
// scaled, by TransformPoint.
btTransform PhysicsWorldImpl::ColliderWorldPose(const ColliderRecord& r) const {
    const Transform& t = r.collider->GetTransform();
    return MakeBtTransform(t.TransformPoint(r.desc.center), t.Rotation());
}

// The collider's pose seen from the body: with no rotation, a body at x = 10 and a collider at x =
// 12 give x = 2.
btTransform PhysicsWorldImpl::PoseInBody(const ColliderRecord& r, const BodyRecord& b) const {
    const Transform& t = b.object->transform;
    return MakeBtTransform(t.Position(), t.Rotation()).inverseTimes(ColliderWorldPose(r));
}

// --- stepping -----------------------------------------------------------------------

void PhysicsWorldImpl::Sync(bool step) {
    // Between steps only moved transforms matter: a ray cast after nothing has moved since
    // the last one has nothing to write (bots cast several rays in a row).
    if (!step && !refilter && !boundsStale && Transform::LatestStamp() == syncedStamp) return;
    if (refilter) {
        RefilterAll(step);
    } else if (step || boundsStale || !engine) {
        // After a step every body has moved, and what rides on them: one pass over the
        // records costs less than walking down from everything that moved.
        SweepAll(step);
    } else {
        SyncMoved();
    }
    syncedStamp = Transform::LatestStamp();
}

void PhysicsWorldImpl::RefilterAll(bool step) {
    // The layer matrix changed: every collision object enters the world again, so that
    // every pair is judged by the new rows.
    refilter = false;
    for (auto& r : colliders)
        if (r->object) {
            world.removeCollisionObject(r->object.get());
            r->object.reset();
            AddStandalone(*r);
        }
    for (auto& b : bodies) RebuildCompound(*b);
    SweepAll(step);
}

void PhysicsWorldImpl::SweepAll(bool step) {
    // Whatever changed is found here; the list of changed transforms is no longer needed.
    if (engine) engine->TakeTouchedTransforms(touched);
    for (auto& bp : bodies) SyncBody(*bp, step);
    if (!step && boundsStale) {
        for (auto& b : bodies) world.updateSingleAabb(b->body.get());
        boundsStale = false;
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& r = *colliders[i];
        // Between steps only a changed pose matters, and most colliders stand still.
        if (!step && r.collider->GetTransform().ChangeStamp() == r.stamp) continue;
        SyncCollider(r, step);
    }
}

void PhysicsWorldImpl::SyncMoved() {
    // Only what lies at or below a transform changed since the last sync (bots move
    // between their rays; the sync after a step has swept everything), handled in the
    // order of the sweep (bodies, then colliders, each in order of entry): the order in
    // which bounds are written decides the order of new pairs, and so the contacts.
    engine->TakeTouchedTransforms(touched);
    movedBodies.clear();
    movedColliders.clear();
    for (const Transform* t : touched) CollectMoved(t->Object());
    auto bySerial = [](const auto* a, const auto* b) { return a->serial < b->serial; };
    std::sort(movedBodies.begin(), movedBodies.end(), bySerial);
    movedBodies.erase(std::unique(movedBodies.begin(), movedBodies.end()), movedBodies.end());
    std::sort(movedColliders.begin(), movedColliders.end(), bySerial);
    movedColliders.erase(std::unique(movedColliders.begin(), movedColliders.end()), movedColliders.end());
    for (BodyRecord* b : movedBodies) SyncBody(*b, false);
    for (ColliderRecord* r : movedColliders) SyncCollider(*r, false);
}

void PhysicsWorldImpl::CollectMoved(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* collider = ComponentCast::To<Collider>(c.get()); collider && collider->_record)
            movedColliders.push_back(collider->_record);
        else if (auto* rb = ComponentCast::To<Rigidbody>(c.get()); rb && rb->_record)
            movedBodies.push_back(rb->_record);
    }
    for (const Transform* child : object.transform.Children()) CollectMoved(child->Object());
}

void PhysicsWorldImpl::SyncBody(BodyRecord& b, bool step) {
    const Rigidbody& rb = *b.rb;
    if (step && (rb.mass != b.mass || !(rb.constraints == b.constraints) || rb.useGravity != b.useGravity))
        ApplySettings(b);
    Transform& t = b.object->transform;
    uint64_t stamp = t.ChangeStamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (SamePose(p, q, b.syncedPosition, b.syncedRotation)) return;
    // Code moved the body: it jumps there and keeps its velocity.
    b.syncedPosition = p;
    b.syncedRotation = q;
    btTransform pose = MakeBtTransform(p, q);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!step) world.updateSingleAabb(b.body.get());  // a step updates moving bounds itself
}

void PhysicsWorldImpl::SyncCollider(ColliderRecord& r, bool step) {
    if (step && RebuildChangedShape(r)) return;
    const uint64_t stamp = r.collider->GetTransform().ChangeStamp();
    if (stamp != r.stamp) {
        r.stamp = stamp;
        FollowTransform(r, step);
    }
    if (step) r.settled = true;
}

bool PhysicsWorldImpl::RebuildChangedShape(ColliderRecord& r) {
    Collider& c = *r.collider;
    if (c.HasShape(r.desc) && c.isTrigger == r.trigger && c.Object().Layer() == r.layer) return false;
    r.desc = c.Shape();
    r.trigger = c.isTrigger;
    r.layer = c.Object().Layer();
    r.scale = AbsScale(c.GetTransform());
    Rebuild(r);
    r.settled = true;
    return true;
}

void PhysicsWorldImpl::FollowTransform(ColliderRecord& r, bool step) {
    const Vec3 scale = AbsScale(r.collider->GetTransform());
    if (!Near(scale, r.scale, 1e-6f)) {
        r.scale = scale;
        Rebuild(r);
    } else if (r.object) {
        MoveStandalone(r, step);
    } else if (r.owner && r.childIndex >= 0) {
        MoveInCompound(r, step);
    }
}

void PhysicsWorldImpl::MoveStandalone(ColliderRecord& r, bool step) {
    const btTransform pose = ColliderWorldPose(r);
    if (SamePose(pose, r.pose)) return;
    if (!r.DynamicSide() && r.settled) {
        // A static collider moved by code is kinematic from now on.
        world.removeCollisionObject(r.object.get());
        r.object.reset();
        r.kinematic = true;
        AddStandalone(r);
        return;
    }
    r.pose = pose;
    r.object->setWorldTransform(pose);
    r.object->setInterpolationWorldTransform(pose);
    if (!step || !r.DynamicSide()) world.updateSingleAabb(r.object.get());
}

void PhysicsWorldImpl::MoveInCompound(ColliderRecord& r, bool step) {
    // When only the body moved (every step, for what rides on a car), the pose within it
    // stands: nothing to work out.
    const uint64_t inBody = r.collider->GetTransform().ChangeStampBelow(r.owner->object->transform);
    if (inBody == r.inBodyStamp) return;
    r.inBodyStamp = inBody;
    const btTransform pose = PoseInBody(r, *r.owner);
    if (SamePose(pose, r.pose)) return;
    r.pose = pose;
    r.owner->compound->updateChildTransform(r.childIndex, pose, true);
    if (!step) world.updateSingleAabb(r.owner->body.get());
}

void PhysicsWorldImpl::Step(float dt) {
    // A reserve of records for colliders that join in the middle of play: a scene's load
    // uses it up, the steps after it fill it again.
    if (spareRecords.size() < settings.spareRecords / 4)
        while (spareRecords.size() < settings.spareRecords)
            spareRecords.push_back(std::make_unique<ColliderRecord>());
    Sync(true);
    for (auto& b : bodies) {
        const Rigidbody& rb = *b->rb;
        if (rb.drag > 0.f) b->body->setLinearVelocity(b->body->getLinearVelocity() / (1.f + rb.drag * dt));
        if (rb.angularDrag > 0.f)
            b->body->setAngularVelocity(b->body->getAngularVelocity() / (1.f + rb.angularDrag * dt));
    }
    // No substeps: the engine already runs one call per fixed step.
    const auto begin = std::chrono::steady_clock::now();
    world.stepSimulation(dt, 0);
    simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ++simulationSteps;
    ReadBack();
    contacts.Update(dispatcher, *this);
}

void PhysicsWorldImpl::ReadBack() {
    // Parents first, so a body below another body is placed against its parent's new pose.
    // Bodies of equal depth keep their order of entry; the list is kept between steps.
    std::vector<std::pair<int, BodyRecord*>>& order = readOrder;
    order.clear();
    for (auto& b : bodies) order.emplace_back(Depth(*b->object), b.get());
    for (size_t i = 1; i < order.size(); ++i)  // insertion sort: stable, and no buffer to allocate
        for (size_t j = i; j > 0 && order[j].first < order[j - 1].first; --j)
            std::swap(order[j], order[j - 1]);
    for (auto& [depth, bp] : order) {
        BodyRecord& b = *bp;
        const btTransform& pose = b.body->getWorldTransform();
        Vec3 p = FromBt(pose.getOrigin());
        Quat q = glm::normalize(FromBt(pose.getRotation()));
        b.previousPosition = b.currentPosition;
        b.previousRotation = b.currentRotation;
        b.currentPosition = p;
        b.currentRotation = q;
        Transform& t = b.object->transform;
        if (!SamePose(p, q, t.Position(), t.Rotation())) {
            t.SetPosition(p);
            t.SetRotation(q);
        }
        b.syncedPosition = t.Position();
        b.syncedRotation = t.Rotation();
        b.stamp = t.ChangeStamp();
    }
    // The step's bounds were taken before the bodies moved; a ray cast refreshes them.
    boundsStale = true;
}

bool PhysicsWorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                               uint32_t layerMask, RaycastHit& hit) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return false;
    float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    // Brings in transforms moved since the last step and refreshes the bounds that step left
    // behind.
    Sync(false);
    Vec3 dir = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCollector collector(*this, from, layerMask);
    const auto begin = std::chrono::steady_clock::now();
    world.rayTest(from, to, collector);
    querySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!collector.best) return false;
    ColliderRecord& r = *collector.best;
    // The fraction is relative to the capped reach, not to maxDistance: 0.25 of a reach of 40 is a
    // distance of 10.
    hit.distance = collector.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = SafeNormalize(FromBt(collector.normal));
    hit.collider = r.collider;
    // A trigger below a body reports that body too, although it has its own collision object.
    hit.rigidbody = r.owner ? r.owner->rb : nullptr;
    hit.object = &r.collider->HitObject();
    return true;
}

// --- queries ------------------------------------------------------------------------

ColliderRecord* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kProxyCollider:
            return static_cast<ColliderRecord*>(object->getUserPointer());
        case kProxyBody: {
            auto* b = static_cast<BodyRecord*>(object->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
                return b->children[childIndex];
            // Without a usable index only a body with a single child is unambiguous; otherwise the
            // caller gets null and must skip the hit.
            return b->children.size() == 1 ? b->children[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

// The coarse test for whole objects. A body passes if any of its layers collides with the other
// side, and ChildPairAllowed then sorts out the single children.
bool PhysicsWorldImpl::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Side {
        const BodyRecord* owner = nullptr;
        bool dynamic = false;
        uint32_t layers = 0;
    };
    auto describe = [](const btCollisionObject& o, Side& s) {
        if (o.getUserIndex() == kProxyBody) {
            auto* body = static_cast<const BodyRecord*>(o.getUserPointer());
            s = {body, true, body->layerBits};
            return true;
        }
        if (o.getUserIndex() == kProxyCollider) {
            auto* r = static_cast<const ColliderRecord*>(o.getUserPointer());
            s = {r->owner, r->DynamicSide(), 1u << (r->layer & 31)};
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!describe(a, sa) || !describe(b, sb)) return true;
    // Colliders of one body, its triggers included, never meet each other. The null check matters:
    // two colliders without a body share a null owner but not a body.
    if (sa.owner && sa.owner == sb.owner) return false;
    if (!sa.dynamic && !sb.dynamic) return false;
    return LayerBitsCollide(sa.layers, sb.layers);
}

// Each round reads the row of the lowest set bit, then a &= a - 1 clears that bit: a = 10 reads
// rows 1 and 3. Only a's rows are read, so the order of the arguments does not matter as long as
// the matrix is symmetric.
bool PhysicsWorldImpl::LayerBitsCollide(uint32_t a, uint32_t b) const {
    for (; a; a &= a - 1)
        if (layerRows[std::countr_zero(a)] & b) return true;
    return false;
}

// Repeats the owner, movement and layer rules for two single colliders, where PairAllowed could
// only judge a body by all its layers together.
bool PhysicsWorldImpl::Reportable(const ColliderRecord& a, const ColliderRecord& b) const {
    if (a.owner && a.owner == b.owner) return false;
    if (!a.DynamicSide() && !b.DynamicSide()) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // Solid pairs need a body on one side; triggers also report to code-moved colliders.
    return a.trigger || b.trigger || a.owner || b.owner;
}

// Uses the pose Bullet holds, composed from body and child for a collider in a compound, and tests
// the point in the shape's own space. A collider that is not attached contains nothing.
bool PhysicsWorldImpl::ContainsPoint(const ColliderRecord& r, const btVector3& worldPoint) const {
    btTransform pose;
    if (r.object)
        pose = r.object->getWorldTransform();
    else if (r.owner && r.childIndex >= 0)
        pose = r.owner->body->getWorldTransform() * r.owner->compound->getChildTransform(r.childIndex);
    else
        return false;
    return ShapeContains(r.info, pose.invXform(worldPoint));
}

}  // namespace engine
