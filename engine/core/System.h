#pragma once

namespace engine {

class Engine;
class GameObject;

/// An engine service plugged into the frame loop (physics, tweens, input, rendering,
/// audio, saved settings). Hooks run in the order the systems were added.
class System {
public:
    virtual ~System() = default;
    /// Frame start: gather input events.
    virtual void BeginFrame(Engine&) {}
    /// One simulation step of `dt` seconds, after every physics-step callback.
    virtual void PhysicsStep(Engine&, float /*dt*/) {}
    /// After the routines of the frame (tweens run here).
    virtual void AfterRoutines(Engine&, float /*dt*/) {}
    /// After the after-frame callbacks: draw. `alpha` is the share of a physics step
    /// elapsed since the last one, for interpolating bodies.
    virtual void Render(Engine&, float /*alpha*/) {}
    /// The very end of the frame, after destruction and scene loads.
    virtual void EndFrame(Engine&) {}
    /// An object is about to be freed.
    virtual void OnObjectDestroyed(GameObject&) {}
    /// An object was given a new parent.
    virtual void OnReparented(GameObject&) {}
};

}  // namespace engine
