/*
 * Keeps the drift popup in step with two UI events, both subscribed from OnCreate to OnDestroy.
 * The update event shows the text and rewrites it from GameManager::bonusPoints, and the disable
 * event starts a delayed hide.
 */
#include "game/ui/BonusPoints.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

void BonusPoints::OnCreate() {
    SubscribeEvents();
}

void BonusPoints::OnDestroy() {
    UnsubscribeEvents();
}

void BonusPoints::SubscribeEvents() {
    EventManager::AddUpdateDriftPointsUI(engine::Delegate::Bind<&BonusPoints::UpdateUI>(this));
    EventManager::AddDisableDdriftPointsUI(engine::Delegate::Bind<&BonusPoints::OnDisableUI>(this));
}

void BonusPoints::UnsubscribeEvents() {
    EventManager::RemoveUpdateDriftPointsUI(engine::Delegate::Bind<&BonusPoints::UpdateUI>(this));
    EventManager::RemoveDisableDdriftPointsUI(engine::Delegate::Bind<&BonusPoints::OnDisableUI>(this));
}

void BonusPoints::UpdateUI() {
    engine::Text* text = _bonusText.Get();
    if (!text) return;
    text->Object().SetActive(true);
    // Without a GameManager the popup still appears and reads "+0".
    const GameManager* gm = GameManager::Instance;
    text->SetText("+" + std::to_string(gm ? gm->bonusPoints : 0));
}

void BonusPoints::OnDisableUI() {
    StartRoutine(DisableUI());
}

engine::Routine BonusPoints::DisableUI() {
    const float delay = _disableTime;
    co_await engine::Wait(delay);
    // The text is fetched after the wait, so no raw pointer is held while the routine is
    // suspended.
    if (engine::Text* text = _bonusText.Get()) text->Object().SetActive(false);
}

}  // namespace game
