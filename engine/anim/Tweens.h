#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/TweenAction.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class GameObject;

/// One running motion; the reference is valid until the next frame, long enough to chain
/// OnComplete right after starting it.
class Tween {
public:
    /// The action run once when the motion completes (never when cancelled).
    Tween& OnComplete(TweenAction action) {
        _onComplete = std::move(action);
        return *this;
    }

private:
    friend class Tweens;
    enum class Kind { MoveWorld, MoveLocal, TurnLocalEuler };
    Kind _kind = Kind::MoveWorld;
    GameObject* _object = nullptr;
    LifeTokenPtr _token;
    Vec3 _from{0.f}, _to{0.f};
    float _duration = 0.f;
    float _elapsed = 0.f;
    long long _createdFrame = 0;
    bool _dead = false;
    TweenAction _onComplete;
};

/// Motions at a constant rate over a duration of scaled game time. A tween completes in
/// the first frame whose elapsed scaled time reaches its duration (1e-6 s tolerance) and
/// starts advancing in the frame after the one that made it. Tweens of inactive objects
/// go on; a destroyed object's tweens end silently.
class Tweens : public System {
public:
    /// Keeps a few finished tweens ready, so the first throws of a race allocate nothing.
    Tweens();

    /// Moves the object's world position to `target`.
    Tween& Move(GameObject& object, const Vec3& target, float duration);
    /// Moves the object's local position (relative to its parent) to `target`.
    Tween& MoveLocal(GameObject& object, const Vec3& target, float duration);
    /// Turns the object's local Euler angles to `targetDegrees`, the shorter way on each axis.
    Tween& TurnLocalEuler(GameObject& object, const Vec3& targetDegrees, float duration);
    /// Ends every tween of the object without running its completion action.
    void Cancel(GameObject& object);
    /// Running tweens of the object.
    int Count(const GameObject& object) const;

    void AfterRoutines(Engine& engine, float dt) override;
    void OnObjectDestroyed(GameObject& object) override { Cancel(object); }

private:
    Tween& Start(Tween::Kind kind, GameObject& object, const Vec3& from, const Vec3& to, float duration);
    static void Apply(Tween& t, float fraction);

    std::vector<std::unique_ptr<Tween>> _tweens;
    std::vector<std::unique_ptr<Tween>> _spare;  // finished ones, reused by Start
};

}  // namespace engine
