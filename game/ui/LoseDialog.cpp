/*
 * Opens the lose panel when its event fires and reloads the running scene when the button is
 * pressed. The event is unsubscribed in OnDestroy but the button listener is not, which is why the
 * listener tests a Ref before it acts.
 */
#include "game/ui/LoseDialog.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventManager.h"

namespace game {

void LoseDialog::OnStart() {
    SetListeners();
    SubscribeEvents();
}

void LoseDialog::OnDestroy() {
    UnsubscribeEvents();
}

void LoseDialog::SetListeners() {
    if (!_restartBtn) return;
    _restartBtn->AddListener([self = engine::Ref<LoseDialog>(this)] {
        if (self) self->RestartLevel();
    });
}

void LoseDialog::SubscribeEvents() {
    EventManager::AddShowLoseDialog(engine::Delegate::Bind<&LoseDialog::ShowLoseMenu>(this));
}

void LoseDialog::UnsubscribeEvents() {
    EventManager::RemoveShowLoseDialog(engine::Delegate::Bind<&LoseDialog::ShowLoseMenu>(this));
}

void LoseDialog::ShowLoseMenu() {
    if (_loseDialog) _loseDialog->SetActive(true);
}

void LoseDialog::RestartLevel() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
    // The game state is kept on purpose: the coins of this attempt carry into the next.
    engine::SceneManager& scenes = GetEngine().Scenes();
    // Loading by the active scene's own name repeats this level without asking GameManager which
    // one is current.
    scenes.Load(scenes.ActiveSceneName());
}

}  // namespace game
