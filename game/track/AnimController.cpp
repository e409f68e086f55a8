/*
 * Ends the race when a car reaches the finish trigger, using the shared isGameFinished flag to let
 * only the first arrival through.
 */
#include "game/track/AnimController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void AnimController::OnStart() {
    if (_animator) _animator->SetEnabled(false);
}

void AnimController::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag(Constants::Tags::FINISH)) return;
    GameManager* gm = GameManager::Instance;
    // If a bot arrives first, the player's later arrival stops here and opens no finish dialog.
    if (!gm || gm->isGameFinished) return;
    if (_animator) _animator->SetEnabled(true);
    gm->isGameFinished = true;
    if (_animator) _animator->SetTrigger(Constants::Animations::FINISH_TRIGGER);
    EventManager::OnShowCrackers();
    if (Object().CompareTag(Constants::Tags::PLAYER)) {
        // A clip of 1.5 s delays the dialog by 3 s; without a clip the wait is 0.
        float length = _finishAnim ? _finishAnim->length : 0.f;
        StartRoutine(ShowFinish(2.f * length));
    }
}

engine::Routine AnimController::ShowFinish(float time) {
    co_await engine::Wait(time);
    EventManager::OnShowFinishDialog();
    if (SoundManager* sound = SoundManager::Instance) sound->PlayWin();
}

}  // namespace game
