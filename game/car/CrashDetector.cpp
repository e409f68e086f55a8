/*
 * Passes a car's contact with a wall on to the movement code that wrecks that car. The owner is
 * looked up among the parents once, on start, and each trigger hit before the finish then goes to
 * the bot if there is one, otherwise to the player.
 */
#include "game/car/CrashDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void CrashDetector::OnStart() {
    _botMovement = Object().GetComponentInParent<BotMovement>();
    _playerMovement = Object().GetComponentInParent<CarMovement>();
}

void CrashDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag(Constants::Tags::WALL)) return;
    if (GameManager::Instance && GameManager::Instance->isGameFinished) return;
    // The bot branch returns early, so a bot's crash does not raise the lose dialog here.
    if (BotMovement* bot = _botMovement.Get()) {
        if (bot->_audioController) bot->_audioController->PlayExplode();
        bot->Death();
        return;
    }
    CarMovement* player = _playerMovement.Get();
    if (!player) return;
    if (player->_audioController) player->_audioController->PlayExplode();
    // The lose dialog is raised before the wreck here; the dead-bot path does the reverse.
    EventManager::OnShowLoseDialog();
    player->Explode();
}

}  // namespace game
