/*
 * Forwards the public physics interface to PhysicsWorldImpl, which holds the Bullet world, the
 * records and the layer matrix. Gravity reaches the bodies at once, while a layer change only
 * raises a flag that the next step or ray cast acts on. Drawing poses are blended from the two
 * poses each body record keeps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : _impl(std::make_unique<PhysicsWorldImpl>(settings)) {}
// Defined here because unique_ptr needs the complete PhysicsWorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
    _impl->Step(dt);
}

void PhysicsWorld::OnReparented(GameObject& object) {
    _impl->RefreshOwners(object);
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _impl->world.setGravity(ToBt(gravity));
    // Runs after the world's own gravity is set, since ApplyGravity reads it back; bodies with
    // useGravity off get zero.
    for (auto& b : _impl->bodies) _impl->ApplyGravity(*b);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    int a = std::clamp(layerA, 0, 31), b = std::clamp(layerB, 0, 31);
    // An unchanged pair stops here, sparing the re-entry of every collision object that refilter
    // causes.
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both rows change to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5 and
        // row 5 gets bit 3.
        _impl->layerRows[a] |= 1u << b;
        _impl->layerRows[b] |= 1u << a;
    } else {
        _impl->layerRows[a] &= ~(1u << b);
        _impl->layerRows[b] &= ~(1u << a);
    }
    _impl->refilter = true;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return _impl->LayersCollide(std::clamp(layerA, 0, 31), std::clamp(layerB, 0, 31));
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    return _impl->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::InterpolatedPose(const GameObject& object, float alpha, Vec3& position,
                                    Quat& rotation) const {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto it = _impl->bodyByObject.find(o);
        if (it == _impl->bodyByObject.end()) continue;
        const BodyRecord& b = *it->second;
        // With x going from 4 to 6, an alpha of 0.25 gives 4.5.
        Vec3 p = Lerp(b.previousPosition, b.currentPosition, alpha);
        Quat q = Slerpish(b.previousRotation, b.currentRotation, alpha);
        if (o == &object) {
            position = p;
            rotation = q;
            return true;
        }
        // Below the body: keep the object's present offset from the body's transform.
        Quat inverse = glm::inverse(o->transform.Rotation());
        Vec3 offset = inverse * (object.transform.Position() - o->transform.Position());
        // Without rotation, an object at x 12 under a body at 10 has offset 2; a blended body at
        // 9.5 puts it at 11.5.
        position = p + q * offset;
        rotation = glm::normalize(q * (inverse * object.transform.Rotation()));
        return true;
    }
    // No body at or above the object: position and rotation are left as the caller passed them.
    return false;
}

size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}
size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}
size_t PhysicsWorld::ContactCount() const {
    return _impl->contacts.Count();
}
double PhysicsWorld::SimulationSeconds() const {
    return _impl->simulationSeconds;
}
uint64_t PhysicsWorld::SimulationSteps() const {
    return _impl->simulationSteps;
}
double PhysicsWorld::QuerySeconds() const {
    return _impl->querySeconds;
}

}  // namespace engine
