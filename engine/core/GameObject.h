#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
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
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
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
        Attach(std::move(owned));
        return ref;
    }

    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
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
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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

    Engine* _engine;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    bool _persistent = false;
    bool _dormant = false;  // built by a scene load that has not activated yet
    uint64_t _id;
    int _sceneId = 0;
    LifeTokenPtr _token = std::make_shared<LifeToken>();
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
