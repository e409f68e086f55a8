/*
 * Owns the one backend that everything is forwarded to, and counts the voices handed out. The
 * constructor leaves a backend in place on every path, so the other methods use it without a null
 * check.
 */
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
    // Reached both when Null was asked for and when opening a device failed.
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

unsigned AudioSystem::CreateSource() {
    const unsigned handle = _backend->CreateSource();
    // A failed creation isn't counted, matching ReleaseSource, which ignores handle 0.
    if (handle) ++_liveSources;
    return handle;
}

void AudioSystem::ReleaseSource(unsigned handle) {
    if (!handle) return;
    _backend->DestroySource(handle);
    --_liveSources;
}

}  // namespace engine
