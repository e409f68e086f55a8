#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

const ContactTracker::Entry* ContactTracker::Find(const std::vector<Entry>& list, const Key& key,
                                                  size_t count) {
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size()));
    auto it =
        std::lower_bound(list.begin(), end, key, [](const Entry& e, const Key& k) { return e.first < k; });
    return it != end && it->first == key ? &*it : nullptr;
}

void ContactTracker::Update(btDispatcher& dispatcher, const PhysicsWorldImpl& world) {
    auto byKey = [](const Entry& x, const Entry& y) { return x.first < y.first; };
    auto sameKey = [](const Entry& x, const Entry& y) { return x.first == y.first; };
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
            if (distance >= 0.f && !Find(_touching, key)) continue;
            if (!world.Reportable(*ra, *rb)) continue;
            // Every point of one pair gives the same entry; the points of a manifold come
            // together, and the duplicates left go below.
            if (!_current.empty() && _current.back().first == key) continue;
            _current.emplace_back(key, Pair{ra->collider, rb->collider, ra->trigger || rb->trigger});
        }
    }
    std::sort(_current.begin(), _current.end(), byKey);
    _current.erase(std::unique(_current.begin(), _current.end(), sameKey), _current.end());

    _events.clear();
    const size_t found = _current.size();
    for (const auto& [key, pair] : _touching) {
        if (Find(_current, key, found)) continue;  // the kept pairs after `found` are not sorted in yet
        if (pair.missed < kGraceSteps) {
            // Bullet drops the points of two boxes held at exactly zero gap for a step
            // now and then; a touch survives such a gap.
            Pair kept = pair;
            ++kept.missed;
            _current.emplace_back(key, kept);
        } else {
            _events.push_back({Kind::Exit, pair});
        }
    }
    if (_current.size() > found) std::sort(_current.begin(), _current.end(), byKey);
    for (const auto& [key, pair] : _current) {
        const Entry* was = Find(_touching, key);
        if (!was || was->second.trigger != pair.trigger)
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
    std::erase_if(_touching,
                  [serial](const Entry& e) { return e.first.first == serial || e.first.second == serial; });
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
    Component::Callback callback = Component::kCollisionStay;
    if (trigger) callback = kind == Kind::Enter ? Component::kTriggerEnter : Component::kTriggerExit;
    if (!trigger && kind == Kind::Enter) callback = Component::kCollisionEnter;
    if (!trigger && kind == Kind::Exit) callback = Component::kCollisionExit;
    if (trigger && kind == Kind::Stay) return;  // triggers have no stay
    // By index: a callback may add components to this very object.
    for (size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (!c.Overrides(callback)) continue;             // it would do nothing
        if (!self.InWorld() || !other.InWorld()) return;  // a callback took one side out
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
