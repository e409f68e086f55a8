#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void ContactTracker::Update(btDispatcher& dispatcher, const PhysicsWorldImpl& world) {
    _current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet keeps points that have come a little apart: a touch begins only at a
            // negative distance. The solver settles a pushing contact at about zero, so
            // a touch goes on until the points are kStayDistance apart.
            const float distance = p.getDistance();
            if (distance >= kStayDistance) continue;
            ColliderRecord* ra = world.Resolve(m->getBody0(), p.m_index0);
            ColliderRecord* rb = world.Resolve(m->getBody1(), p.m_index1);
            if (!ra || !rb || ra == rb) continue;
            if (ra->serial > rb->serial) std::swap(ra, rb);
            Key key{ra->serial, rb->serial};
            if (distance >= 0.f && !_touching.count(key)) continue;
            if (_current.count(key) || !world.Reportable(*ra, *rb)) continue;
            _current.emplace(key, Pair{ra->collider, rb->collider, ra->trigger || rb->trigger});
        }
    }

    _events.clear();
    for (const auto& [key, pair] : _touching) {
        if (_current.count(key)) continue;
        if (pair.missed < kGraceSteps) {
            // Bullet drops the points of two boxes held at exactly zero gap for a step
            // now and then; a touch survives such a gap.
            Pair kept = pair;
            ++kept.missed;
            _current.emplace(key, kept);
        } else {
            _events.push_back({Kind::Exit, pair});
        }
    }
    for (const auto& [key, pair] : _current) {
        auto it = _touching.find(key);
        if (it == _touching.end() || it->second.trigger != pair.trigger)
            _events.push_back({Kind::Enter, pair});
        else if (!pair.trigger && pair.missed == 0)
            _events.push_back({Kind::Stay, pair});
    }
    std::swap(_touching, _current);

    // Callbacks may add, move or remove colliders (and so call Forget): send from a copy.
    std::vector<Event> events = std::move(_events);
    for (const Event& e : events) Send(e);
    events.clear();
    _events = std::move(events);
}

void ContactTracker::Forget(uint64_t serial) {
    for (auto it = _touching.begin(); it != _touching.end();)
        if (it->first.first == serial || it->first.second == serial)
            it = _touching.erase(it);
        else
            ++it;
}

void ContactTracker::Send(const Event& e) {
    SendSide(*e.pair.a, *e.pair.b, e.kind, e.pair.trigger);
    SendSide(*e.pair.b, *e.pair.a, e.kind, e.pair.trigger);
}

void ContactTracker::SendSide(Collider& self, Collider& other, Kind kind, bool trigger) {
    if (!self.InWorld() || !other.InWorld()) return;
    GameObject& own = self.Object();
    SendTo(own, self, other, kind, trigger);
    Rigidbody* body = self.AttachedRigidbody();
    if (body && &body->Object() != &own) SendTo(body->Object(), self, other, kind, trigger);
}

void ContactTracker::SendTo(GameObject& target, Collider& self, Collider& other, Kind kind, bool trigger) {
    // By index: a callback may add components to this very object.
    for (size_t i = 0; i < target.Components().size(); ++i) {
        if (!self.InWorld() || !other.InWorld()) return;  // a callback took one side out
        Component& c = *target.Components()[i];
        if (!c.Started() || !c.IsActiveAndEnabled()) continue;
        if (trigger) {
            if (kind == Kind::Enter) c.OnTriggerEnter(other);
            if (kind == Kind::Exit) c.OnTriggerExit(other);
        } else {
            if (kind == Kind::Enter) c.OnCollisionEnter(other);
            if (kind == Kind::Stay) c.OnCollisionStay(other);
            if (kind == Kind::Exit) c.OnCollisionExit(other);
        }
    }
}

}  // namespace engine
