#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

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
    /// A new voice, or 0 when the device has none left. It starts not spatial.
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

    /// A spatial voice is heard from its world position; another one as it is, in the
    /// middle. Distances: full volume up to `reference`, then clamped inverse distance,
    /// reference / (reference + rolloff × (d − reference)), with d held at `maxDistance`.
    virtual void SetSpatial(Handle, bool /*spatial*/, float /*reference*/, float /*rolloff*/,
                            float /*maxDistance*/) {}
    /// World position (the engine's left-handed frame: +x right, +y up, +z forward).
    virtual void SetPosition(Handle, const Vec3&) {}
    /// The listener's world placement (position, right, up, forward; scale ignored).
    virtual void SetListener(const Mat4& /*world*/) {}
    /// Pauses or resumes the whole output (every voice keeps its place).
    virtual void SetPaused(bool) {}

    /// A device that renders on request rather than to a sound card (a loopback device):
    /// its sample rate, or 0 for any other device.
    virtual int RenderRate() const { return 0; }
    /// Mixes the next `frames` frames of interleaved 16-bit stereo into `out`. False when
    /// the device does not render on request.
    virtual bool Render(int16_t* /*out*/, size_t /*frames*/) { return false; }
};

}  // namespace engine
