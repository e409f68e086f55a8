#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class AudioBackend;
class AudioSource;
class WavWriter;

/// The sound device service, over the device it is given: the null backend unless the
/// runtime hands it a sound card's (engine/audio/openal), or a loopback device that mixes
/// with no sound card, for recording. Either way the sources keep the same state, so game
/// code and tests see no difference.
///
/// Each frame (on render) the listener takes the main camera's place and every spatial
/// voice its object's; a recording then takes the frame's share of samples (end of frame).
class AudioSystem : public System {
public:
    /// Mixer groups: a source's volume is scaled by its bus's gain. Every source starts on
    /// Master; Secondary is a group the scene can turn down on its own (ducking).
    enum class Bus { Master, Secondary, Count };
    static constexpr int kRecordRate = 44100;
    /// Opens a device that mixes with no sound card at `sampleRate` Hz and renders on
    /// request (for recordings); null when there is none.
    using LoopbackOpener = std::function<std::unique_ptr<AudioBackend>(int sampleRate)>;

    /// A null `device` gives the null backend. `openLoopback` is what StartRecording
    /// switches to; without one nothing can be recorded.
    explicit AudioSystem(std::unique_ptr<AudioBackend> device = nullptr, LoopbackOpener openLoopback = {});
    ~AudioSystem() override;

    /// No sound reaches a speaker (the null backend).
    bool IsSilent() const;
    /// "openal", "loopback" or "null".
    const char* BackendName() const;
    /// Voices handed to sources and not yet released.
    int LiveSourceCount() const { return static_cast<int>(_voices.size()); }
    /// Gain over every source, in [0, 16]: above 1 it amplifies the whole mix, and the
    /// output device's limiter keeps the loudest moments in range.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    /// Gain of one bus over its sources' own volumes, in [0, 1].
    void SetBusGain(Bus bus, float gain);
    float BusGain(Bus bus) const { return _busGains[static_cast<size_t>(bus)]; }

    /// Where the listener stands and looks (world placement: position, right, up,
    /// forward); false for no listener this frame. The default follows the object tagged
    /// "MainCamera".
    using ListenerQuery = std::function<bool(Mat4& world)>;
    void SetListenerQuery(ListenerQuery query) { _listenerQuery = std::move(query); }

    /// Pauses the whole output (the window or page is hidden) or resumes it. A recording
    /// keeps time meanwhile with silence.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    /// Mixes on the loopback device from now on and writes the mix, 44.1 kHz 16-bit
    /// stereo, to `wavPath`, in step with the engine's real time. Call it before any
    /// source plays. False, with `error` set, when the file cannot be written or there
    /// is no loopback device.
    bool StartRecording(const std::string& wavPath, std::string& error);
    /// Closes the recording. False, with `error` set, when any write failed.
    bool FinishRecording(std::string& error);
    bool IsRecording() const;

    void Render(Engine& engine, float alpha) override;
    void EndFrame(Engine& engine) override;

    /// Holds or lets go of every game sound (every source not marked as an interface
    /// sound) where it is: a pause of the game, while clicks still play. `realNow` is the
    /// engine's unscaled time, on which the sources run.
    void SetGamePaused(bool paused, double realNow);
    bool GamePaused() const { return _gamePaused; }
    /// The clock game sounds run on: real time less the time spent paused.
    double GameSoundTime(double realNow) const {
        return (_gamePaused ? _pausedSince : realNow) - _pausedTotal;
    }

private:
    friend class AudioSource;
    AudioBackend& Device() { return *_backend; }
    unsigned CreateSource(AudioSource& source);
    void ReleaseSource(unsigned handle);
    /// The gain a source's volume reaches the device with.
    float Gain(const AudioSource& source) const;
    void Mix(size_t frames);

    std::unique_ptr<AudioBackend> _backend;
    LoopbackOpener _openLoopback;
    static constexpr size_t kVoiceRoom = 256;
    std::vector<std::pair<unsigned, AudioSource*>> _voices;
    float _masterVolume = 1.f;
    std::array<float, static_cast<size_t>(Bus::Count)> _busGains{};
    ListenerQuery _listenerQuery;
    bool _paused = false;
    std::unique_ptr<WavWriter> _recording;
    unsigned long long _recordedFrames = 0;
    std::vector<int16_t> _mixBuffer;
    bool _gamePaused = false;
    double _pausedSince = 0.0;
    double _pausedTotal = 0.0;
};

}  // namespace engine
