/*
 * Switches a body between two states: in a physics world, velocities are read from the Bullet body
 * behind _record; out of it, the stored fields answer instead. OnEnable() joins the world, while
 * the other lifecycle hooks and the destructor all go through Leave(). Forces have no stored
 * counterpart.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

namespace {

Vec3 Free(const Vec3& v, bool fx, bool fy, bool fz) {
    return {fx ? 0.f : v.x, fy ? 0.f : v.y, fz ? 0.f : v.z};
}

}  // namespace

Rigidbody::~Rigidbody() {
    Leave();
}

void Rigidbody::OnEnable() {
    if (_record) return;
    _world = GetEngine().FindSystem<PhysicsWorld>();
    if (_world) _world->_impl->AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}
void Rigidbody::OnDestroy() {
    Leave();
}

// Repeated calls do nothing, since the first one nulls _record.
void Rigidbody::Leave() {
    if (_record && _world) _world->_impl->RemoveBody(*this);
    _record = nullptr;
}

Vec3 Rigidbody::Velocity() const {
    return _record ? FromBt(_record->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    const Constraints& c = constraints;
    // Stored even while in the world, though Velocity() then reads the body. With freezePositionY
    // set, (3, 5, 1) becomes (3, 0, 1).
    _velocity = Free(velocity, c.freezePositionX, c.freezePositionY, c.freezePositionZ);
    if (_record) _record->body->setLinearVelocity(ToBt(_velocity));
}

Vec3 Rigidbody::AngularVelocity() const {
    return _record ? FromBt(_record->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    const Constraints& c = constraints;
    _angularVelocity = Free(velocity, c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ);
    if (_record) _record->body->setAngularVelocity(ToBt(_angularVelocity));
}

float Rigidbody::Speed() const {
    return glm::length(Velocity());
}

// Out of the world the force is dropped, not kept for a later join.
void Rigidbody::AddForce(const Vec3& force) {
    // Bullet integrates the summed force over the next step and then clears it.
    if (_record) _record->body->applyCentralForce(ToBt(force));
}

}  // namespace engine
