/*
 * Keeps a scene object's tag, layer, active state and component list, and reports changes to the
 * engine. Whether an object is active in the hierarchy is worked out on demand from its own flag
 * and its parent's answer, then kept until ForgetActive drops it. Components join through Attach,
 * and count as active only while the object does too.
 */
#include "engine/core/GameObject.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

const LifeTokenPtr& TokenOf(const GameObject* object) {
    return object->Token();
}
const LifeTokenPtr& TokenOf(const Component* component) {
    return component->Object().Token();
}

GameObject::GameObject(Engine& engine, std::string name, uint64_t id)
    : transform(*this), _engine(&engine), _name(std::move(name)), _id(id) {}

GameObject::~GameObject() {
    // Holders of the shared token can outlive the object, so the flag tells them it is gone.
    _token->alive = false;
}

void GameObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    std::string old = std::exchange(_tag, std::move(tag));
    // _tag already holds the new value here, so the old one is passed along.
    _engine->Retag(*this, old);
}

void GameObject::SetLayer(int layer) {
    // Clamps to 0-31: -3 becomes 0 and 40 becomes 31.
    _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool GameObject::ActiveInHierarchy() const {
    if (_activeInHierarchy < 0) {
        // The parent first, even when this one is inactive, so that what is known here is
        // known all the way up.
        const Transform* p = transform.Parent();
        const bool parentActive = !p || p->Object().ActiveInHierarchy();
        _activeInHierarchy = parentActive && _activeSelf ? 1 : 0;
    }
    return _activeInHierarchy == 1;
}

void GameObject::ForgetActive() {
    // An answer known below would imply one known here.
    if (_activeInHierarchy < 0) return;  // then nothing below is known either
    _activeInHierarchy = -1;
    for (Transform* c : transform.Children()) c->Object().ForgetActive();
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    bool parentActive = !transform.Parent() || transform.Parent()->Object().ActiveInHierarchy();
    _activeSelf = active;
    // Must precede the engine calls below, or code they run could read the old answer.
    ForgetActive();
    if (!parentActive) return;  // the hierarchy state does not change
    if (active)
        _engine->OnBecameActive(*this);
    else
        _engine->OnBecameInactive(*this);
}

GameObject* GameObject::Parent() const {
    return transform.Parent() ? &transform.Parent()->Object() : nullptr;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(transform.Children().size());
    for (Transform* c : transform.Children()) out.push_back(&c->Object());
    return out;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    // The index is the component's position in _components, so it is taken before the push.
    component->_index = static_cast<uint32_t>(_components.size());
    Component& c = *component;
    _components.push_back(std::move(component));
    if (c._overrides & (Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate))
        _engine->_newCallbacks.push_back(&c);
    _engine->AttachComponent(*this, c);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object->ActiveInHierarchy() && !_object->_dormant;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Only the flag changes in this case; no callback runs.
    if (!_created || !_object->ActiveInHierarchy()) return;
    if (enabled && !_enableNotified) {
        // Set before OnEnable, so that a SetEnabled(false) made inside it still gets its
        // OnDisable.
        _enableNotified = true;
        OnEnable();
        GetEngine()._pendingStarts.emplace_back(_object->Token(), this);
    } else if (!enabled && _enableNotified) {
        _enableNotified = false;
        OnDisable();
    }
}

void Component::StartRoutine(Routine routine) {
    GetEngine().StartRoutine(*_object, std::move(routine));
}
void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*_object);
}

}  // namespace engine
