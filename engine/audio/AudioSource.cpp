/*
 * Keeps a source's play state by the clock and mirrors it to a device voice when there is one.
 * Play notes the start time; later reads go through Sync, which turns the time since the last one
 * into clip position and ends a one-shot. Setters store their value and pass it on only if a voice
 * is held, and SendSettings hands a new voice what was stored until then.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr double kEndTolerance = 1e-6;  // absorbs float sums such as thirty frames of 1/60 s
}

AudioSource::~AudioSource() {
    if (_audio && _voice) _audio->ReleaseSource(_voice);
}

double AudioSource::Now() const {
    const double real = GetEngine().GetTime().RealTime();
    if (interfaceSound) return real;
    // Play asks for the time before FindAudio has stored the system, so it is looked up here when
    // missing.
    const AudioSystem* audio = _audio ? _audio : GetEngine().FindSystem<AudioSystem>();
    return audio ? audio->GameSoundTime(real) : real;
}

AudioSystem* AudioSource::FindAudio() {
    if (!_audio) _audio = GetEngine().FindSystem<AudioSystem>();
    return _audio;
}

void AudioSource::Sync() const {
    const double now = Now();
    const double elapsed = now - _syncedAt;
    _syncedAt = now;
    if (!_playing) return;
    const double length = _clip ? _clip->Length() : 0.0;
    // At pitch 2, half a second moves the position one second on.
    _position += elapsed * _pitch;
    if (_loop) {
        // Several laps may have passed since the last read: 5.5 s into a 2 s clip becomes 1.5 s.
        if (length > 0.0) _position = std::fmod(_position, length);
    } else if (_position >= length - kEndTolerance) {
        _playing = false;
        _position = 0.0;
    }
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    // Stopping first resets the position, which would otherwise be measured against the new clip's
    // length.
    Stop();
    _clip = std::move(clip);
    if (_voice) _audio->Device().SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    if (_voice) _audio->Device().SetVolume(_voice, _audio->Gain(*this));
}

void AudioSource::SetSpatial(bool spatial, AudioDistances distances) {
    _spatial = spatial;
    _distances = distances;
    if (_voice) SendSettings();
}

void AudioSource::SetBus(AudioSystem::Bus bus) {
    _bus = bus;
    if (_voice) _audio->Device().SetVolume(_voice, _audio->Gain(*this));
}

void AudioSource::SendSettings() {
    AudioBackend& device = _audio->Device();
    device.SetClip(_voice, _clip);
    device.SetVolume(_voice, _audio->Gain(*this));
    device.SetPitch(_voice, _pitch);
    device.SetLoop(_voice, _loop);
    device.SetSpatial(_voice, _spatial, _distances.reference, _distances.rolloff, _distances.maxDistance);
    // A voice must not start from wherever another object stood.
    if (_spatial) device.SetPosition(_voice, GetTransform().Position());
}

void AudioSource::SetPitch(float pitch) {
    Sync();  // the time played so far ran at the old speed
    _pitch = std::max(pitch, 0.f);
    if (_voice) _audio->Device().SetPitch(_voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    // A one-shot already past its end finishes here instead of wrapping round into the new loop.
    Sync();
    _loop = loop;
    if (_voice) _audio->Device().SetLoop(_voice, _loop);
}

void AudioSource::Play() {
    if (!_clip) return;
    _syncedAt = Now();
    _position = 0.0;
    _playing = _clip->Length() > 0.f;
    if (!_playing) return;
    if (!_voice && FindAudio()) {
        // A 0 leaves the source silent but still keeping time, and the next Play asks again.
        _voice = _audio->CreateSource(*this);
        if (_voice) SendSettings();
    }
    if (_voice) {
        _audio->Device().Play(_voice);
        // Started during a pause of the game: it waits, like the others, for the resume.
        if (!interfaceSound && _audio->GamePaused()) _audio->Device().Pause(_voice);
    }
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0.0;
    if (_voice) _audio->Device().Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    Sync();
    return _playing;
}

float AudioSource::PlaybackTime() const {
    Sync();
    return static_cast<float>(_position);
}

}  // namespace engine
