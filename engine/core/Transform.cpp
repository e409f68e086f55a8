/*
 * Keeps an object's local placement and derives world values through its parents. Position is
 * worked out on each call, while world rotation and scale are cached, so setters that alter either
 * call ForgetWorld for the whole subtree. Every change also goes through Touch, which stamps the
 * transform and enters it in the engine's list of changed ones. SetParent has to keep links,
 * caches, local values and active state consistent, so its order of steps matters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// One counter serves all transforms, so stamps from different hierarchies can be compared.
uint64_t g_stampCounter = 0;
}

void Transform::Touch() {
    _stamp = ++g_stampCounter;
    // A transform already listed keeps its single entry; only its stamp moves on.
    if (_touchSlot != kNoSlot) return;
    _touchLog = &_owner->GetEngine();
    std::vector<Transform*>& log = _touchLog->_touched;
    _touchSlot = static_cast<int64_t>(log.size());
    log.push_back(this);
}

Transform::~Transform() {
    // The entry is nulled, not erased: erasing would shift later entries and make their _touchSlot
    // wrong.
    if (_touchSlot != kNoSlot) _touchLog->_touched[static_cast<size_t>(_touchSlot)] = nullptr;
}

uint64_t Transform::LatestStamp() {
    return g_stampCounter;
}

void Transform::ForgetWorld() {
    if (!_rotationKnown && !_scaleKnown) return;  // then nothing below is known either
    _rotationKnown = _scaleKnown = false;
    for (Transform* c : _children) c->ForgetWorld();
}

uint64_t Transform::ChangeStamp() const {
    uint64_t s = _stamp;
    // Ancestors are consulted on reading, so a setter need not stamp its children. With own stamp
    // 5 and parent stamp 9 the result is 9.
    for (const Transform* p = _parent; p; p = p->_parent) s = std::max(s, p->_stamp);
    return s;
}

uint64_t Transform::ChangeStampBelow(const Transform& ancestor) const {
    if (this == &ancestor) return 0;
    uint64_t s = _stamp;
    for (const Transform* p = _parent; p && p != &ancestor; p = p->_parent) s = std::max(s, p->_stamp);
    return s;
}

Vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetLocalPosition(const Vec3& local) {
    _localPosition = local;
    Touch();
}

Quat Transform::Rotation() const {
    if (!_rotationKnown) {
        // The recursion fills the parent's cache first, which keeps the rule that known here
        // implies known above.
        _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
        _rotationKnown = true;
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quat& world) {
    Quat w = glm::normalize(world);
    // Solves parent * local = world for local; normalising keeps rounding errors from building up.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * w) : w;
    ForgetWorld();
    Touch();
}

void Transform::SetLocalRotation(const Quat& local) {
    _localRotation = glm::normalize(local);
    ForgetWorld();
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    ForgetWorld();
    Touch();
}

Vec3 Transform::LossyScale() const {
    if (!_scaleKnown) {
        _worldScale = _parent ? _parent->LossyScale() * _localScale : _localScale;
        _scaleKnown = true;
    }
    return _worldScale;
}

Vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(FromEuler(degrees));
}
Vec3 Transform::LocalEulerAngles() const {
    return ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

Vec3 Transform::Forward() const {
    return Rotation() * kForward;
}
Vec3 Transform::Right() const {
    return Rotation() * kRight;
}
Vec3 Transform::Up() const {
    return Rotation() * kUp;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = _localRotation * (local * _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint in reverse: the ancestors first, then this translation, rotation and
    // scale.
    Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    Vec3 q = glm::inverse(_localRotation) * (p - _localPosition);
    // A scale of 0 cannot be undone, so 1e-12 stands in to avoid dividing by zero.
    auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1e-12f; };
    return {q.x / safe(_localScale.x), q.y / safe(_localScale.y), q.z / safe(_localScale.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
    Vec3 v = _parent ? _parent->InverseTransformVector(world) : world;
    Vec3 q = glm::inverse(_localRotation) * v;
    auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1e-12f; };
    return {q.x / safe(_localScale.x), q.y / safe(_localScale.y), q.z / safe(_localScale.z)};
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = glm::translate(Mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.f), _localScale);
    return _parent ? _parent->LocalToWorld() * local : local;
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = AngleAxis(degrees, axis);
    Vec3 pos = Position();
    // For example, 90 degrees about +y around the origin carries (0, 0, 1) to (1, 0, 0).
    SetPosition(point + q * (pos - point));
    SetRotation(q * Rotation());
}

void Transform::RotateWorld(const Vec3& axis, float degrees) {
    // Multiplying on the left makes the axis a world axis; on the right it would be a local one.
    SetRotation(AngleAxis(degrees, axis) * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - Position();
    // A target at the object's own position gives no direction, so the heading stays.
    if (glm::length(dir) < 1e-9f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // a cycle would be a fault; refuse it
    GameObject& obj = Object();
    // Active state and world pose must be read before the links change, while they still describe
    // the old parent.
    bool wasActive = obj.ActiveInHierarchy();
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    _rotationKnown = _scaleKnown = true;  // so the walk below cannot stop here
    ForgetWorld();
    obj._activeInHierarchy = 0;
    obj.ForgetActive();
    // Without keepWorld the local values stay, so the object takes up the same placement relative
    // to its new parent.
    if (keepWorld) {
        _localPosition = _parent ? _parent->InverseTransformPoint(pos) : pos;
        _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rot) : rot;
        Vec3 ps = _parent ? _parent->LossyScale() : Vec3(1.f);
        auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1e-12f; };
        // A world scale of 2 under a parent scale of 4 becomes a local scale of 0.5.
        _localScale = {scale.x / safe(ps.x), scale.y / safe(ps.y), scale.z / safe(ps.z)};
    }
    Touch();
    obj.GetEngine().NotifyReparented(obj);
    bool nowActive = obj.ActiveInHierarchy();
    // The new parent can change the effective active state. Callbacks run only on such a change,
    // after links and pose are settled.
    if (wasActive != nowActive) {
        if (nowActive)
            obj.GetEngine().OnBecameActive(obj);
        else
            obj.GetEngine().OnBecameInactive(obj);
    }
}

}  // namespace engine
