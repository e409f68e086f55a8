#pragma once
#include <cstdint>

#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;  // defined by the physics library

/// Base of every behaviour attached to an object. The engine calls the virtual
/// callbacks below; all are empty by default. Components are owned by their object
/// and destroyed with it.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *_object; }
    // Defined in GameObject.h, which every user of a component's object includes.
    inline Transform& GetTransform() const;
    inline Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    /// Enabling or disabling calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Its start callback has run (contact callbacks reach only started components).
    bool Started() const { return _started; }

    /// Callbacks that run every frame or step, as bits.
    enum Callback : uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kTriggerEnter = 8,
        kTriggerExit = 16,
        kCollisionEnter = 32,
        kCollisionStay = 64,
        kCollisionExit = 128,
    };
    /// Whether the concrete class overrides the callback (known from the type it was added
    /// as). The engine does not call the ones left empty.
    bool Overrides(Callback callback) const { return (_overrides & callback) != 0; }

    /// Starts a routine owned by this component's object: it runs at once up to its
    /// first wait, and ends without its remaining steps when the object is destroyed
    /// or deactivated.
    void StartRoutine(Routine routine);
    /// Ends every routine owned by this component's object.
    void StopAllRoutines();

    // Callbacks, in the order the engine calls them within a frame.
    virtual void OnCreate() {}   ///< once, when the object is first active (scene activation or creation)
    virtual void OnEnable() {}   ///< each time the component becomes active and enabled
    virtual void OnDisable() {}  ///< each time it stops being active and enabled
    virtual void OnStart() {}    ///< once, before the first frame or physics step
    virtual void OnFixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionStay(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}  ///< once, when the object is destroyed (only if OnCreate ran)

private:
    friend class GameObject;
    friend class Engine;
    GameObject* _object = nullptr;
    uint32_t _index = 0;     // place on its object, for the frame callbacks' order
    uint8_t _overrides = 0;  // Callback bits of the concrete class
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enableNotified = false;  // OnEnable was the last of OnEnable/OnDisable sent
};

}  // namespace engine
