/*
 * Pauses the race for a hint through two GameManager flags, clearing isGamePlaying and setting
 * isHintEnable. Grappling keeps updating under the second flag, so the player can answer with the
 * hook, and its landing restores the race. The check run on each update then sees the move or the
 * resumed race and destroys the hint.
 */
#include "game/track/HelpTrigger.h"

#include "engine/core/Engine.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/Grappling.h"

namespace game {

void HelpTrigger::OnStart() {
    engine::Engine& engine = GetEngine();
    if (engine::GameObject* bot = engine.FindWithTag(Constants::Tags::BOT))
        _botMovement = bot->GetComponent<BotMovement>();
    if (engine::GameObject* player = engine.FindWithTag(Constants::Tags::PLAYER)) {
        _playerGrapling = player->GetComponent<Grappling>();
        _playerMovement = player->GetComponent<CarMovement>();
    }
    if (_hintCanvas) _hintCanvas->SetActive(false);
}

void HelpTrigger::OnUpdate() {
    // Other ids get no check, so nothing here removes such a hint.
    if (_hintId == 2)
        CheckSlingHintActivation();
    else if (_hintId == 1)
        CheckPushHintActivation();
}

void HelpTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    // A hint already marked for destruction must not pause the race.
    if (Object().IsPendingDestroy()) return;
    // A move already shown needs no lesson: the check runs before the pause, or the
    // hint would remove itself right after pausing and leave the race paused with
    // nothing on screen to answer.
    OnUpdate();
    if (Object().IsPendingDestroy()) return;

    if (_hintId == 2 && _hintHand) _hintHand->SetActive(true);
    if (_hintCanvas) _hintCanvas->SetActive(true);
    _activated = true;
    if (GameManager* gm = GameManager::Instance) {
        gm->isGamePlaying = false;
        gm->isHintEnable = true;
    }
}

void HelpTrigger::CheckPushHintActivation() {
    GameManager* gm = GameManager::Instance;
    // The race is normally running before the trigger is entered too, so isGamePlaying counts as
    // resumed only once _activated is set.
    bool resumed = _activated && gm && gm->isGamePlaying;
    if (resumed || (_botMovement && _botMovement->_isPushed)) GetEngine().Destroy(Object());
}

void HelpTrigger::CheckSlingHintActivation() {
    GameManager* gm = GameManager::Instance;
    bool resumed = _activated && gm && gm->isGamePlaying;
    // An attached hook is enough; the car need not have started slinging yet.
    bool shown =
        (_playerGrapling && _playerGrapling->_isGrapped) || (_playerMovement && _playerMovement->_isSlinging);
    if (resumed || shown) {
        if (_hintHand) _hintHand->SetActive(false);
        GetEngine().Destroy(Object());
    }
}

}  // namespace game
