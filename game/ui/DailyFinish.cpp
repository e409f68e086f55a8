/*
 * Closes a race on the daily track: one event plays the confetti, another banks the coins and
 * opens the dialog, and the dialog's button loads a level scene. Both handlers are registered on
 * start and taken off on destroy, so the events never call into a destroyed component.
 */
#include "game/ui/DailyFinish.h"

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

void DailyFinish::OnStart() {
    if (_continueBtn) {
        // The button may outlive this component, so the listener holds a Ref and does nothing once
        // it is empty.
        _continueBtn->AddListener([self = engine::Ref<DailyFinish>(this)] {
            if (self) self->BackToTheLevels();
        });
    }
    EventManager::AddShowFinishDialog(engine::Delegate::Bind<&DailyFinish::ShowFinishHandler>(this));
    EventManager::AddShowCrackers(engine::Delegate::Bind<&DailyFinish::TurnOnCrackers>(this));
    for (engine::GameObject* cracker : GetEngine().FindAllWithTag(Constants::Tags::CRACKER))
        if (auto* particles = cracker->GetComponentInChildren<engine::ParticleSystem>())
            _crackers.emplace_back(particles);
}

void DailyFinish::OnDestroy() {
    EventManager::RemoveShowFinishDialog(engine::Delegate::Bind<&DailyFinish::ShowFinishHandler>(this));
    EventManager::RemoveShowCrackers(engine::Delegate::Bind<&DailyFinish::TurnOnCrackers>(this));
}

void DailyFinish::TurnOnCrackers() {
    for (const auto& cracker : _crackers)
        if (cracker) cracker->Play();
}

void DailyFinish::ShowFinish() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Only the money is written and currentLevel is left alone, which is why the button finds the
    // same level again.
    if (auto* store = GetEngine().FindSystem<engine::SettingsStore>())
        store->SetInt(Constants::PrefsTags::MONEY, gm->BankedMoney());
    if (_wonCoins) _wonCoins->SetText("+" + std::to_string(gm->earnedCoins));
    if (_settingsPanel) _settingsPanel->SetActive(false);
    if (_finishDialog) _finishDialog->SetActive(true);
}

void DailyFinish::BackToTheLevels() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Runs before the scene name is built, so the name uses currentLevel as GameInit leaves it.
    gm->GameInit();
    GetEngine().Scenes().Load(Preload::LevelSceneName(gm->currentLevel));
}

}  // namespace game
