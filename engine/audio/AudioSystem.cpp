#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/NullAudioBackend.h"
#include "engine/audio/internal/WavWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kCameraTag = "MainCamera";
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> device, LoopbackOpener openLoopback)
    : _backend(std::move(device)), _openLoopback(std::move(openLoopback)) {
    _busGains.fill(1.f);
    // A voice joins the list at a source's first sound, in the middle of play: room for
    // every source a level has, made here, keeps that from allocating.
    _voices.reserve(kVoiceRoom);
    if (!_backend) _backend = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Sources outliving the system (an engine torn down in another order) must not call back.
    for (auto& [handle, source] : _voices) source->ForgetAudio();
    if (_recording) {
        std::string error;
        FinishRecording(error);
    }
}

bool AudioSystem::IsSilent() const {
    return _backend->IsSilent();
}

const char* AudioSystem::BackendName() const {
    return _backend->RenderRate() ? "loopback" : _backend->Name();
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.f, 16.f);
    _backend->SetMasterVolume(_masterVolume);
}

void AudioSystem::SetBusGain(Bus bus, float gain) {
    float& g = _busGains[static_cast<size_t>(bus)];
    gain = std::clamp(gain, 0.f, 1.f);
    if (g == gain) return;
    g = gain;
    for (auto& [handle, source] : _voices) _backend->SetVolume(handle, Gain(*source));
}

float AudioSystem::Gain(const AudioSource& source) const {
    return source.Volume() * _busGains[static_cast<size_t>(source.GetBus())];
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    _backend->SetPaused(paused);
}

unsigned AudioSystem::CreateSource(AudioSource& source) {
    const unsigned handle = _backend->CreateSource();
    if (handle) _voices.emplace_back(handle, &source);
    return handle;
}

void AudioSystem::ReleaseSource(unsigned handle) {
    if (!handle) return;
    auto it =
        std::find_if(_voices.begin(), _voices.end(), [handle](const auto& v) { return v.first == handle; });
    if (it == _voices.end()) return;
    _backend->DestroySource(handle);
    _voices.erase(it);
}

void AudioSystem::Render(Engine& engine, float) {
    // A silent device places nothing: where the listener and the voices are is for the ear.
    if (_backend->IsSilent()) return;
    Mat4 listener(1.f);
    bool found = false;
    if (_listenerQuery) found = _listenerQuery(listener);
    if (!found) {
        if (GameObject* camera = engine.FindWithTag(kCameraTag)) {
            listener = camera->transform.LocalToWorld();
            found = true;
        }
    }
    if (found) _backend->SetListener(listener);
    for (auto& [handle, source] : _voices)
        if (source->Spatial()) _backend->SetPosition(handle, source->GetTransform().Position());
}

bool AudioSystem::StartRecording(const std::string& wavPath, std::string& error) {
    if (!_backend->RenderRate()) {
        if (!_voices.empty()) {
            error = "audio: a recording must start before any sound plays";
            return false;
        }
        // The device in use goes either way: a recording never plays through a sound card.
        _backend = _openLoopback ? _openLoopback(kRecordRate) : nullptr;
        if (!_backend) {
            _backend = std::make_unique<NullAudioBackend>();
            error = "audio: OpenAL Soft's loopback device is missing: nothing can be recorded";
            return false;
        }
        _backend->SetMasterVolume(_masterVolume);
    }
    auto writer = std::make_unique<WavWriter>();
    if (!writer->Open(wavPath, _backend->RenderRate(), 2)) {
        error = writer->Error();
        return false;
    }
    _recording = std::move(writer);
    _recordedFrames = 0;
    return true;
}

bool AudioSystem::FinishRecording(std::string& error) {
    if (!_recording) return true;
    const bool ok = _recording->Close();
    if (!ok) error = _recording->Error();
    _recording.reset();
    return ok;
}

bool AudioSystem::IsRecording() const {
    return _recording != nullptr;
}

void AudioSystem::EndFrame(Engine& engine) {
    if (!_recording) return;
    // The recording follows the engine's real time from its start, so a fixed frame time
    // gives the same number of samples every frame and every run.
    const double now = engine.GetTime().RealTime();
    const auto target =
        static_cast<unsigned long long>(std::llround(now * static_cast<double>(_backend->RenderRate())));
    if (target > _recordedFrames) Mix(static_cast<size_t>(target - _recordedFrames));
}

void AudioSystem::Mix(size_t frames) {
    _mixBuffer.resize(frames * 2);
    if (_paused || !_backend->Render(_mixBuffer.data(), frames))
        std::fill(_mixBuffer.begin(), _mixBuffer.end(), int16_t{0});
    _recording->Write(_mixBuffer.data(), frames);
    _recordedFrames += frames;
}

void AudioSystem::SetGamePaused(bool paused, double realNow) {
    if (paused == _gamePaused) return;
    if (paused) {
        _pausedSince = realNow;
    } else {
        _pausedTotal += realNow - _pausedSince;
    }
    _gamePaused = paused;
    for (auto& [handle, source] : _voices) {
        if (source->interfaceSound) continue;
        if (paused)
            _backend->Pause(handle);
        else
            _backend->Resume(handle);
    }
}

}  // namespace engine
