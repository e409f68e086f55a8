#pragma once
#include "engine/core/Template.h"

namespace content {

/// Templates of the cars' effects, the hooks and the finish confetti.
struct Effects {
    static engine::Template TyreSmoke();   ///< grey puffs, world space (the car copies it at scale 0.3)
    static engine::Template SkidTrail();   ///< dark flat ribbon on the road
    static engine::Template CrashSmoke();  ///< thick dark smoke rising from a wreck
    static engine::Template Explosion();   ///< one fiery burst (copied at scale 7)
    static engine::Template Fire();        ///< flames that go on burning
    static engine::Template Confetti();    ///< a burst of paper squares, tagged "Cracker"
    /// A hook: a claw with a trigger collider on the hooks' layer; the player's is tagged
    /// "HookPlayer", a bot's carries no tag.
    static engine::Template Hook(bool player);
};

}  // namespace content
