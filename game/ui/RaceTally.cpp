/*
 * Gathers the figures of one race by two routes: drift events raise the counters, while OnUpdate
 * watches the game flags and stamps the start and finish times. The query methods work out their
 * answers when called, from those stamps, the live coin count and the bots in the scene.
 */
#include "game/ui/RaceTally.h"

#include "engine/core/Engine.h"
#include "game/bots/BotMovement.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void RaceTally::OnCreate() {
    EventManager::AddEarnDriftPoints(engine::Delegate::Bind<&RaceTally::OnGoodDrift>(this));
    EventManager::AddUngainSpeed(engine::Delegate::Bind<&RaceTally::OnPoorDrift>(this));
}

void RaceTally::OnDestroy() {
    // Removal binds the same method and object as OnCreate did.
    EventManager::RemoveEarnDriftPoints(engine::Delegate::Bind<&RaceTally::OnGoodDrift>(this));
    EventManager::RemoveUngainSpeed(engine::Delegate::Bind<&RaceTally::OnPoorDrift>(this));
}

void RaceTally::OnStart() {
    // A lose-restart reloads the level without GameInit: what earnedCoins holds now came
    // from the failed attempts.
    if (const GameManager* gm = GameManager::Instance) _carriedCoins = gm->earnedCoins;
}

void RaceTally::OnUpdate() {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const double now = GetEngine().GetTime().GameTime();
    // Negative means not yet stamped, so each time is taken once and later frames leave it alone.
    // A finish needs a start before it.
    if (_startTime < 0.0 && gm->isGamePlaying) _startTime = now;
    if (_startTime >= 0.0 && _finishTime < 0.0 && gm->isGameFinished) _finishTime = now;
}

int RaceTally::AttemptCoins() const {
    const GameManager* gm = GameManager::Instance;
    // With 30 coins carried in and 50 held now, the attempt earned 20.
    return gm ? gm->earnedCoins - _carriedCoins : 0;
}

int RaceTally::FlungBots() const {
    int flung = 0;
    for (engine::GameObject* bot : GetEngine().FindAllWithTag(Constants::Tags::BOT))
        if (const auto* move = bot->GetComponent<BotMovement>(); move && move->_isPushed && !move->_isCanMove)
            ++flung;
    return flung;
}

double RaceTally::RaceSeconds() const {
    if (_startTime < 0.0) return 0.0;
    // Until the finish is stamped the clock is still running, so two calls may differ.
    const double end = _finishTime >= 0.0 ? _finishTime : GetEngine().GetTime().GameTime();
    return end - _startTime;
}

}  // namespace game
