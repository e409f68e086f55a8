/*
 * Pauses the race by way of two nested helpers. HoldTimeAndSound sets the flag, the time factor
 * and the audio; Hold calls it and then switches the touch zones and the card. Pause, Resume and
 * Restart go through Hold, while OnDestroy uses the inner helper alone.
 */
#include "game/ui/PauseCard.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchZone.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {

namespace {
void PlayClick() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
}
}  // namespace

void PauseCard::OnStart() {
    const engine::Ref<PauseCard> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, void (PauseCard::*action)()) {
        if (!button) return;
        button->AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    bind(_pauseBtn, &PauseCard::Pause);
    bind(_resumeBtn, &PauseCard::Resume);
    bind(_restartBtn, &PauseCard::Restart);
}

void PauseCard::OnUpdate() {
    const GameManager* gm = GameManager::Instance;
    const bool racing = gm && gm->isGamePlaying && !gm->isGameFinished;
    // Set on each update from the current flags, so the button follows a start, a finish or a
    // pause without a call from elsewhere.
    if (_pauseBtn) _pauseBtn->Object().SetActive(racing && !_paused);
}

void PauseCard::OnDestroy() {
    // Only time and sound: the zones and the card go with the scene.
    if (_paused) HoldTimeAndSound(false);
}

void PauseCard::HoldTimeAndSound(bool paused) {
    _paused = paused;
    engine::Engine& e = GetEngine();
    e.GetTime().SetPauseScale(paused ? 0.f : 1.f);
    // The audio system is given real time, because game time stands still during the pause.
    if (auto* audio = e.FindSystem<engine::AudioSystem>())
        audio->SetGamePaused(paused, e.GetTime().RealTime());
}

void PauseCard::Hold(bool paused) {
    HoldTimeAndSound(paused);
    for (const auto& zone : _zones)
        if (zone) zone->SetLocked(paused);
    if (_card) _card->SetActive(paused);
}

void PauseCard::Pause() {
    // Without this guard a repeated call would play a second click.
    if (_paused) return;
    Hold(true);
    PlayClick();
}

void PauseCard::Resume() {
    if (!_paused) return;
    Hold(false);
    PlayClick();
}

void PauseCard::Restart() {
    // Releasing the hold first clears _paused, so OnDestroy has nothing left to undo when the
    // reload removes this card.
    if (_paused) Hold(false);
    if (_settingsPanel) _settingsPanel->Restart();  // GameInit, the reload and the click
}

}  // namespace game
