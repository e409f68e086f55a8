/*
 * Keeps one music player alive across level loads and adjusts its volume each frame from the game
 * state. The first instance to be created registers itself and any later one destroys its own
 * object, so a level may contain its own copy.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/core/GameManager.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::OnCreate() {
    SingletonInit();
}

// The comparison matters for a duplicate: its destruction must not clear the pointer to the
// surviving instance.
void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;  // only at shutdown: the instance survives every load
}

void SoundManager::SingletonInit() {
    if (!Instance) {
        Instance = this;
        GetEngine().KeepAcrossLoads(Object());
    } else {
        GetEngine().Destroy(Object());
    }
}

void SoundManager::OnUpdate() {
    const GameManager* gm = GameManager::Instance;
    engine::AudioSource* music = _musicAudioSource.Get();
    if (!gm || !music) return;
    // Each frame takes off a fifth: 0.025, 0.02, 0.016. Outside the race the volume returns in one
    // step.
    if (gm->isGamePlaying)
        music->SetVolume(engine::LerpUnclamped(music->Volume(), 0.f, 0.2f));
    else if (gm->isSound)
        music->SetVolume(_musicVolume);
}

void SoundManager::ToggleBackMusic() {
    const GameManager* gm = GameManager::Instance;
    engine::AudioSource* music = _musicAudioSource.Get();
    if (!gm || !music) return;
    // Reads the switch but does not flip it, so the caller has to change isSound first.
    if (!gm->isSound) {
        music->Stop();
    } else if (!music->IsPlaying()) {
        music->SetClip(_backMusic);
        music->Play();
        music->SetVolume(_musicVolume);
    }
}

void SoundManager::PlayWin() {
    if (engine::AudioSource* s = _winAudioSource.Get()) {
        s->SetClip(_winMusic);
        s->Play();
    }
}

void SoundManager::PlayClick() {
    if (engine::AudioSource* s = _clickSoundSource.Get()) {
        s->SetClip(_clickSound);
        s->Play();
    }
}

}  // namespace game
