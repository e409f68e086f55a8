#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

/// What an audio device does for the sources: plays and stops voices and takes their
/// settings. The play state itself (is-playing, the end of a one-shot) is kept by
/// AudioSource, the same for every backend, so a silent run behaves like a loud one.
/// Used by AudioSystem only; backend headers stay in the backends' .cpp files.
class AudioBackend {
public:
    using Handle = uint32_t;  ///< 0: no voice
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    virtual bool IsSilent() const = 0;
    /// A new voice, or 0 when the device has none left.
    virtual Handle CreateSource() = 0;
    virtual void DestroySource(Handle source) = 0;
    /// Stops the voice and gives it the clip (null: none).
    virtual void SetClip(Handle source, const AudioClipPtr& clip) = 0;
    virtual void SetVolume(Handle source, float volume) = 0;
    virtual void SetPitch(Handle source, float pitch) = 0;
    virtual void SetLoop(Handle source, bool loop) = 0;
    /// Plays from the start.
    virtual void Play(Handle source) = 0;
    virtual void Stop(Handle source) = 0;
    /// Holds a playing voice where it is; Resume carries on from there. Resume leaves a
    /// voice that is not paused as it is.
    virtual void Pause(Handle source) = 0;
    virtual void Resume(Handle source) = 0;
    /// Gain applied to every voice.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
