/*
 * Handles the end of a level: confetti on one event, and on the other the saving of the result and
 * the dialog with the coins won. ShowFinish settles which level comes next, and LoadNextLevel
 * merely loads whatever currentLevel then holds. Event handlers live from OnStart to OnDestroy.
 */
#include "game/ui/FinishDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Preload.h"

namespace game {

// Wraps only on an exact match: MAX_LEVELS - 1 gives MAX_LEVELS, and MAX_LEVELS gives 1.
int FinishDialog::NextLevel(int level) {
    return level == Constants::IngameValues::MAX_LEVELS ? 1 : level + 1;
}

void FinishDialog::OnStart() {
    SubscribeListeners();
    SubscribeEvents();
    GetCrackers();
}

void FinishDialog::OnDestroy() {
    UnsubscribeEvents();
}

void FinishDialog::SubscribeListeners() {
    if (!_continueBtn) return;
    // Captures a Ref rather than a bare pointer, so a click after this component is gone does
    // nothing.
    _continueBtn->AddListener([self = engine::Ref<FinishDialog>(this)] {
        if (self) self->LoadNextLevel();
    });
}

void FinishDialog::SubscribeEvents() {
    EventManager::AddShowFinishDialog(engine::Delegate::Bind<&FinishDialog::ShowFinish>(this));
    EventManager::AddShowCrackers(engine::Delegate::Bind<&FinishDialog::TurnOnCrackers>(this));
}

void FinishDialog::UnsubscribeEvents() {
    // Each Bind must name the same method and object as in SubscribeEvents for the removal to
    // match.
    EventManager::RemoveShowFinishDialog(engine::Delegate::Bind<&FinishDialog::ShowFinish>(this));
    EventManager::RemoveShowCrackers(engine::Delegate::Bind<&FinishDialog::TurnOnCrackers>(this));
}

void FinishDialog::GetCrackers() {
    for (engine::GameObject* cracker : GetEngine().FindAllWithTag(Constants::Tags::CRACKER))
        if (auto* particles = cracker->GetComponentInChildren<engine::ParticleSystem>())
            _crackers.emplace_back(particles);
}

void FinishDialog::TurnOnCrackers() {
    for (const auto& cracker : _crackers)
        if (cracker) cracker->Play();
}

void FinishDialog::ShowFinish() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // With the flag set only the money is stored, so the button leads back to the current level.
    if (_keepsTheCycle) {
        if (auto* store = GetEngine().FindSystem<engine::SettingsStore>())
            store->SetInt(Constants::PrefsTags::MONEY, gm->BankedMoney());
    } else {
        // Advances before saving, so UpdateSavedData runs with the new level in place. Each call
        // moves one level on, so the event should come once per race.
        gm->currentLevel = NextLevel(gm->currentLevel);
        gm->UpdateSavedData();
    }
    if (_wonCoins) _wonCoins->SetText("+" + std::to_string(gm->earnedCoins));
    if (_settingsPanel) _settingsPanel->SetActive(false);
    if (_finishDialog) _finishDialog->SetActive(true);
}

void FinishDialog::LoadNextLevel() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->GameInit();
    GetEngine().Scenes().Load(Preload::LevelSceneName(gm->currentLevel));
}

}  // namespace game
