#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

/// How a spatial source fades with distance, in world units: full volume up to
/// `reference`; beyond it the gain is reference / (reference + rolloff × (d − reference)),
/// with d held at `maxDistance`.
struct AudioDistances {
    float reference = 25.f;
    float rolloff = 3.f;
    float maxDistance = 250.f;
};

/// Plays one clip at a time. Sounds run on real time, not on game time: a one-shot
/// stops after its clip's length ÷ pitch of unscaled engine time, whatever the time
/// scale (less any time the game's sounds spent paused), and a looping one plays until stopped. The device
/// voice is taken at the first Play and given back with the component; without an AudioSystem in the engine
/// the source still keeps its state. Disabling the component stops it.
///
/// A spatial source is heard from its object's place, from the listener (the main
/// camera): full volume up to its reference distance, then clamped inverse distance, and
/// panned to the side it is on. Music, jingles and clicks stay not spatial.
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

    bool Spatial() const { return _spatial; }
    void SetSpatial(bool spatial, AudioDistances distances = {});
    const AudioDistances& GetDistances() const { return _distances; }
    /// The mixer group whose gain scales this source's volume.
    AudioSystem::Bus GetBus() const { return _bus; }
    void SetBus(AudioSystem::Bus bus);

    /// Plays the clip from its start (restarts a playing source). No clip: nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip (clip time, so pitch 2 moves it twice as fast).
    float PlaybackTime() const;

    void OnDisable() override { Stop(); }

private:
    friend class AudioSystem;
    /// The system is going away first: keep the state, drop the voice.
    void ForgetAudio() {
        _audio = nullptr;
        _voice = 0;
    }
    void SendSettings();
    void Sync() const;
    double Now() const;
    AudioSystem* FindAudio();

    AudioClipPtr _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _spatial = false;
    AudioDistances _distances;
    AudioSystem::Bus _bus = AudioSystem::Bus::Master;
    // The play state follows real time lazily: it is brought up to date when read.
    mutable bool _playing = false;
    mutable double _position = 0.0;
    mutable double _syncedAt = 0.0;
    AudioSystem* _audio = nullptr;
    unsigned _voice = 0;
};

}  // namespace engine
