#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Backend backend) {
    if (backend == Backend::Auto) {
        _backend = OpenOpenAlBackend();
        if (!_backend) LogInfo("audio: no sound device could be opened; the game runs silent");
    }
    if (!_backend) _backend = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::IsSilent() const {
    return _backend->IsSilent();
}

const char* AudioSystem::BackendName() const {
    return _backend->Name();
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.f, 1.f);
    _backend->SetMasterVolume(_masterVolume);
}

unsigned AudioSystem::CreateSource(bool interfaceSound) {
    const unsigned handle = _backend->CreateSource();
    if (handle) ++_liveSources;
    if (handle && !interfaceSound) _gameVoices.push_back(handle);
    return handle;
}

void AudioSystem::ReleaseSource(unsigned handle) {
    if (!handle) return;
    _backend->DestroySource(handle);
    --_liveSources;
    auto it = std::find(_gameVoices.begin(), _gameVoices.end(), handle);
    if (it != _gameVoices.end()) _gameVoices.erase(it);
}

void AudioSystem::SetGamePaused(bool paused, double realNow) {
    if (paused == _gamePaused) return;
    if (paused) {
        _pausedSince = realNow;
    } else {
        _pausedTotal += realNow - _pausedSince;
    }
    _gamePaused = paused;
    for (unsigned voice : _gameVoices) {
        if (paused)
            _backend->Pause(voice);
        else
            _backend->Resume(voice);
    }
}

}  // namespace engine
