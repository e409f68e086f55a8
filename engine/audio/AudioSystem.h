#pragma once
#include <memory>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class AudioBackend;
class AudioSource;

/// The sound device service. With Backend::Auto it tries OpenAL Soft's default device
/// once; when that fails it prints one line and the game runs silent on the null
/// backend. Headless runs ask for Backend::Null. Either way the sources keep the same
/// state, so game code and tests see no difference.
class AudioSystem : public System {
public:
    enum class Backend { Auto, Null };

    explicit AudioSystem(Backend backend = Backend::Auto);
    ~AudioSystem() override;

    /// No sound reaches a speaker (the null backend).
    bool IsSilent() const;
    /// "openal" or "null".
    const char* BackendName() const;
    /// Voices handed to sources and not yet released.
    int LiveSourceCount() const { return _liveSources; }
    /// Gain over every source, in [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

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
    unsigned CreateSource(bool interfaceSound);
    void ReleaseSource(unsigned handle);

    std::unique_ptr<AudioBackend> _backend;
    int _liveSources = 0;
    float _masterVolume = 1.f;
    std::vector<unsigned> _gameVoices;  // voices that a pause of the game holds
    bool _gamePaused = false;
    double _pausedSince = 0.0;
    double _pausedTotal = 0.0;
};

}  // namespace engine
