#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

/// The persistent player of the background music, the win jingle and the button click.
/// The sound switch governs the music only.
class SoundManager : public engine::Component {
public:
    /// The single instance; null until the first SoundManager is created.
    static SoundManager* Instance;

    engine::AudioClipPtr _backMusic;
    engine::AudioClipPtr _winMusic;
    engine::AudioClipPtr _clickSound;
    engine::Ref<engine::AudioSource> _musicAudioSource;
    engine::Ref<engine::AudioSource> _winAudioSource;
    engine::Ref<engine::AudioSource> _clickSoundSource;
    /// Volume of the music whenever it is audible.
    float _musicVolume = 0.025f;

    void OnCreate() override;
    /// Fades the music out while the race runs, holds it at _musicVolume otherwise.
    void OnUpdate() override;
    void OnDestroy() override;

    /// Stops the music when the sound switch is off, starts it from the top when the
    /// switch is on and it is not playing.
    void ToggleBackMusic();
    void PlayWin();
    void PlayClick();

    /// Clears the instance; test set-up calls it.
    static void ResetInstance() { Instance = nullptr; }

private:
    void SingletonInit();
};

}  // namespace game
