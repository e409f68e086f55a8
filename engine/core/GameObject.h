#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

/// A scene object: name, tag, layer (0-31), active flag, a transform in a hierarchy
/// and a list of components. Created and owned by the Engine; destroyed at the end of
/// the frame in which Destroy is called.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Transform transform;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The tag of an object that has none.
    static constexpr const char* kUntagged = "Untagged";

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activating runs the create, enable and (later) start callbacks that are due;
    /// deactivating disables the components and ends the object's routines (tweens go on).
    void SetActive(bool active);

    GameObject* Parent() const;
    std::vector<GameObject*> Children() const;
    Engine& GetEngine() const { return *_engine; }
    uint64_t Id() const { return _id; }
    const LifeTokenPtr& Token() const { return _token; }
    /// Destroy was called; the object goes at the end of the frame.
    bool IsPendingDestroy() const { return _pendingDestroy; }

    /// Adds a component; on an active object its create and enable callbacks run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        static_cast<Component&>(ref)._overrides = OverridesOf<T>();
        Attach(std::move(owned));
        return ref;
    }

    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast::To<T>(c.get())) return t;
        return nullptr;
    }
    /// The first T on this object or its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// The first T on this object or its active descendants, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children()) {
            GameObject& c = child->Object();
            if (!c.ActiveSelf()) continue;
            if (auto* t = c.GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants (inactive ones too with includeInactive).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : _components)
            if (auto* t = ComponentCast::To<T>(c.get())) out.push_back(t);
        for (Transform* child : transform.Children()) {
            GameObject& c = child->Object();
            if (!includeInactive && !c.ActiveSelf()) continue;
            c.GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class Component;
    GameObject(Engine& engine, std::string name, uint64_t id);
    void Attach(std::unique_ptr<Component> component);

    // Whether T overrides a callback: `&T::OnUpdate` names Component's own member unless
    // some class between overrides it. An override the engine cannot see (not public)
    // counts as one.
    template <class T, class = void>
    struct KeepsFixedUpdate : std::false_type {};
    template <class T>
    struct KeepsFixedUpdate<
        T, std::enable_if_t<std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsUpdate : std::false_type {};
    template <class T>
    struct KeepsUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsLateUpdate : std::false_type {};
    template <class T>
    struct KeepsLateUpdate<
        T, std::enable_if_t<std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>>>
        : std::true_type {};
    using ContactCallback = void (Component::*)(Collider&);
    template <class T, class = void>
    struct KeepsTriggerEnter : std::false_type {};
    template <class T>
    struct KeepsTriggerEnter<T,
                             std::enable_if_t<std::is_same_v<decltype(&T::OnTriggerEnter), ContactCallback>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsTriggerExit : std::false_type {};
    template <class T>
    struct KeepsTriggerExit<T, std::enable_if_t<std::is_same_v<decltype(&T::OnTriggerExit), ContactCallback>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsCollisionEnter : std::false_type {};
    template <class T>
    struct KeepsCollisionEnter<
        T, std::enable_if_t<std::is_same_v<decltype(&T::OnCollisionEnter), ContactCallback>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsCollisionStay : std::false_type {};
    template <class T>
    struct KeepsCollisionStay<
        T, std::enable_if_t<std::is_same_v<decltype(&T::OnCollisionStay), ContactCallback>>>
        : std::true_type {};
    template <class T, class = void>
    struct KeepsCollisionExit : std::false_type {};
    template <class T>
    struct KeepsCollisionExit<
        T, std::enable_if_t<std::is_same_v<decltype(&T::OnCollisionExit), ContactCallback>>>
        : std::true_type {};
    template <class T>
    static constexpr uint8_t OverridesOf() {
        return (KeepsFixedUpdate<T>::value ? 0 : Component::kFixedUpdate) |
               (KeepsUpdate<T>::value ? 0 : Component::kUpdate) |
               (KeepsLateUpdate<T>::value ? 0 : Component::kLateUpdate) |
               (KeepsTriggerEnter<T>::value ? 0 : Component::kTriggerEnter) |
               (KeepsTriggerExit<T>::value ? 0 : Component::kTriggerExit) |
               (KeepsCollisionEnter<T>::value ? 0 : Component::kCollisionEnter) |
               (KeepsCollisionStay<T>::value ? 0 : Component::kCollisionStay) |
               (KeepsCollisionExit<T>::value ? 0 : Component::kCollisionExit);
    }

    /// Drops the kept answer of ActiveInHierarchy here and below.
    void ForgetActive();

    Engine* _engine;
    std::string _name;
    std::string _tag = kUntagged;
    int _layer = 0;
    bool _activeSelf = true;
    // ActiveInHierarchy's answer (-1: not known), kept until an activation or a parent
    // changes here or above; known here implies known at the parent.
    mutable int8_t _activeInHierarchy = -1;
    bool _pendingDestroy = false;
    bool _persistent = false;
    bool _dormant = false;  // built by a scene load that has not activated yet
    uint64_t _id;
    int _sceneId = 0;
    LifeTokenPtr _token = std::make_shared<LifeToken>();
    std::vector<std::unique_ptr<Component>> _components;
};

inline Transform& Component::GetTransform() const {
    return _object->transform;
}
inline Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

}  // namespace engine
