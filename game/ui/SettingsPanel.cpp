/*
 * Drives the HUD by polling GameManager each frame and by writing to it from the button handlers.
 * The vibration and sound flags live in GameManager: a handler flips the flag, stores it and swaps
 * the image at once, while OnUpdate keeps setting the images from the same flags. The level number
 * is written only in OnStart.
 */
#include "game/ui/SettingsPanel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
void PlayClick() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
}
}  // namespace

void SettingsPanel::OnStart() {
    SetListeners();
    const GameManager* gm = GameManager::Instance;
    if (gm && _progressBarlevelCounter) _progressBarlevelCounter->SetText(std::to_string(gm->currentLevel));
}

void SettingsPanel::SetListeners() {
    const engine::Ref<SettingsPanel> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& button, void (SettingsPanel::*action)()) {
        if (!button) return;
        // The listener runs long after this function has returned, so self and action are captured
        // by value; references to these locals would dangle.
        button->AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    bind(_restartBtn, &SettingsPanel::Restart);
    bind(_vibroBtn, &SettingsPanel::VibroChange);
    bind(_soundBtn, &SettingsPanel::SoundChange);
    bind(_settings, &SettingsPanel::SettingsToggle);
}

void SettingsPanel::OnUpdate() {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Both objects stay hidden until isGamePlaying is set, which StartDialog::StartGame does.
    if (_driftPointsPanel) _driftPointsPanel->SetActive(gm->isGamePlaying);
    if (_progressSlider) _progressSlider->SetActive(gm->isGamePlaying);
    if (_driftPoints) _driftPoints->SetText(std::to_string(gm->earnedCoins));
    // Setting the images here also picks up flag changes made outside the two switch handlers.
    InitIcons();
}

void SettingsPanel::SetButtonImage(engine::Button* button, const engine::Sprite& sprite) {
    if (!button) return;
    if (engine::Image* image = button->TargetImage()) image->sprite = sprite;
}

void SettingsPanel::InitIcons() {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return;
    SetButtonImage(_vibroBtn.Get(), gm->isVibro ? _vibroOn : _vibroOff);
    SetButtonImage(_soundBtn.Get(), gm->isSound ? _soundOn : _soundOff);
}

void SettingsPanel::Store(const char* key, bool on) {
    // Without a SettingsStore the switch still works through GameManager, but its value is not
    // stored.
    if (auto* store = GetEngine().FindSystem<engine::SettingsStore>()) store->SetInt(key, on ? 1 : 0);
}

void SettingsPanel::Restart() {
    // GameInit runs here before the reload, a step that LoseDialog::RestartLevel leaves out.
    if (GameManager::Instance) GameManager::Instance->GameInit();
    engine::SceneManager& scenes = GetEngine().Scenes();
    scenes.Load(scenes.ActiveSceneName());
    PlayClick();
}

void SettingsPanel::VibroChange() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->isVibro = !gm->isVibro;
    Store(Constants::PrefsTags::VIBRO, gm->isVibro);
    SetButtonImage(_vibroBtn.Get(), gm->isVibro ? _vibroOn : _vibroOff);
    PlayClick();
}

void SettingsPanel::SoundChange() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->isSound = !gm->isSound;
    Store(Constants::PrefsTags::SOUND, gm->isSound);
    SetButtonImage(_soundBtn.Get(), gm->isSound ? _soundOn : _soundOff);
    PlayClick();
    // isSound already holds its new value when this is called.
    if (SoundManager::Instance) SoundManager::Instance->ToggleBackMusic();
}

void SettingsPanel::SettingsToggle() {
    if (engine::Animator* animator = _animator.Get()) {
        const char* shown = Constants::Animations::SETTINGS_SHOW;
        // The animator's boolean is the only record of whether the buttons are out, so there is no
        // second copy to keep in step.
        animator->SetBool(shown, !animator->GetBool(shown));
    }
    PlayClick();
}

}  // namespace game
