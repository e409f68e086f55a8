#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

/// Sits on a car: the first car into the finish marks the race finished, plays its
/// finish animation and the confetti; for the player's car the finish dialog and the
/// win jingle follow after twice the finish clip's length.
class AnimController : public engine::Component {
public:
    /// The car's animator holding the finish animation; disabled until the finish.
    engine::Ref<engine::Animator> _animator;
    /// The finish clip; its length sets the delay before the finish dialog.
    engine::AnimationClipPtr _finishAnim;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Waits `time` seconds of game time, then raises the finish dialog and the jingle.
    engine::Routine ShowFinish(float time);
};

}  // namespace game
