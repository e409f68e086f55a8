/*
 * Ties a collider's component lifetime to its record in the physics world. Enabling looks the
 * world up and joins it; disabling, destruction and the destructor all end in Leave(), which does
 * nothing more once _record is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    if (_record) return;
    _world = GetEngine().FindSystem<PhysicsWorld>();
    if (_world) _world->_impl->AddCollider(*this);
}

void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

void Collider::Leave() {
    // RemoveCollider finds the record through _record, so the pointer is cleared only afterwards.
    if (_record && _world) _world->_impl->RemoveCollider(*this);
    _record = nullptr;
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A null owner is a final answer here: the collider is static or kinematic.
    if (_record) return _record->owner ? _record->owner->rb : nullptr;
    // Out of the world: the body it would join.
    for (const GameObject* o = &Object(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
    return nullptr;
}

GameObject& Collider::HitObject() const {
    Rigidbody* rb = AttachedRigidbody();
    return rb ? rb->Object() : Object();
}

}  // namespace engine
