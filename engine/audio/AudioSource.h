#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

/// Plays one clip at a time. Sounds run on real time, not on game time: a one-shot
/// stops after its clip's length ÷ pitch of unscaled engine time, whatever the time
/// scale (less any time the game's sounds spent paused), and a looping one plays until stopped. The device voice is taken at the
/// first Play and given back with the component; without an AudioSystem in the engine
/// the source still keeps its state. Disabling the component stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// An interface sound (a click) plays on while the game's sounds are paused
    /// (AudioSystem::SetGamePaused); set before the first Play.
    bool interfaceSound = false;

    const AudioClipPtr& Clip() const { return _clip; }
    /// Giving another clip stops the source.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return _volume; }
    /// Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    /// Playback speed (1: as recorded, 2: an octave up and twice as fast); at least 0.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    /// Plays the clip from its start (restarts a playing source). No clip: nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip (clip time, so pitch 2 moves it twice as fast).
    float PlaybackTime() const;

    void OnDisable() override { Stop(); }

private:
    void Sync() const;
    double Now() const;
    AudioSystem* FindAudio();

    AudioClipPtr _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    // The play state follows real time lazily: it is brought up to date when read.
    mutable bool _playing = false;
    mutable double _position = 0.0;
    mutable double _syncedAt = 0.0;
    AudioSystem* _audio = nullptr;
    unsigned _voice = 0;
};

}  // namespace engine
