#include "game/audio/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
// Both ways: a bot's car is quieter, and what makes a car a bot is the BotMovement on its
// object; BotMovement in turn plays the bot's sounds through this component.
#include "game/bots/BotMovement.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
constexpr float kTopShiftPitch = 2.5f;  // no gear shift, and no higher top, from this pitch on
constexpr float kShiftGrowth = 1.2f;
}  // namespace

double AudioController::Now() const {
    return GetEngine().GetClock().Now();
}

void AudioController::OnStart() {
    if (Object().GetComponent<BotMovement>()) {
        // Scaled in place before any sound is played; the explosion volume stays whole for bots
        // too.
        _engineVolume *= 0.5f;
        _driftVolume *= 0.5f;
        _breakVolume *= 0.5f;
    }
    InitSounds();
}

void AudioController::InitSounds() {
    _pitchBorders = {0.7f, 1.5f};
    if (_explode) _explode->SetClip(_explodeSound);
    if (_drift) _drift->SetClip(_driftSound);
    if (_engine) _engine->SetClip(_engineSound);
    if (_brake) _brake->SetClip(_brakeSound);
    if (_hit && _hitSound) _hit->SetClip(_hitSound);
    if (_engine) _engine->SetVolume(0.f);
    // The drift fades in from silence on the first drift too, whatever the scene left there.
    if (_drift) _drift->SetVolume(0.f);
}

void AudioController::OnUpdate() {
    const GameManager* gm = GameManager::Instance;
    if (gm && gm->isGameFinished) {
        StopDrift();
        StopEngine();
    }
}

void AudioController::PlayEngine() {
    engine::AudioSource* src = _engine.Get();
    if (!src) return;
    if (!src->IsPlaying()) {
        // The volume stays where it was (0 after InitSounds): the engine fades in.
        _changeEnginePitchTime = 2.f;
        _engineStartTime = Now();
        src->SetPitch(_pitchBorders.lower);
        src->Play();
    } else if (_saveEngineVolume != 0.f) {
        // Reached after StopEngine muted a sounding engine: the old volume returns in one step,
        // and clearing the field lets the next call fade and climb again.
        src->SetVolume(_saveEngineVolume);
        _saveEngineVolume = 0.f;
    } else {
        src->SetVolume(engine::LerpUnclamped(src->Volume(), _engineVolume, 0.07f));
        src->SetPitch(engine::LerpUnclamped(src->Pitch(), _pitchBorders.upper, 0.01f));
        EngineChangePitch();
    }
}

void AudioController::EngineChangePitch() {
    engine::AudioSource* src = _engine.Get();
    const double now = Now();
    // The first shift comes after 2 s: the pitch is set to (0.7 + 1.5) / 2 = 1.1, the next wait
    // becomes 2.4 s and the top 1.8. Later tops are 2.16 and 2.592, where the growth ends.
    if (now > _engineStartTime + static_cast<double>(_changeEnginePitchTime) &&
        src->Pitch() < kTopShiftPitch) {
        src->SetPitch((_pitchBorders.lower + _pitchBorders.upper) * 0.5f);
        _engineStartTime = now;
        _changeEnginePitchTime *= kShiftGrowth;
        if (_pitchBorders.upper < kTopShiftPitch) _pitchBorders.upper *= kShiftGrowth;
    }
}

void AudioController::StopEngine() {
    engine::AudioSource* src = _engine.Get();
    if (!src) return;
    // Saved only while nothing is saved yet, or a repeated call would overwrite the real volume
    // with the muted 0.
    if (_saveEngineVolume == 0.f) {
        _saveEngineVolume = src->Volume();
        src->SetVolume(0.f);
    }
    const GameManager* gm = GameManager::Instance;
    // Only the call that finds the engine still playing gets in, so later calls do not start the
    // brake again.
    if (gm && gm->isGameFinished && src->IsPlaying()) {
        src->Stop();
        if (engine::AudioSource* brake = _brake.Get(); brake && !brake->IsPlaying()) {
            brake->SetVolume(_breakVolume);
            brake->Play();
        }
    }
}

void AudioController::PlayDrift() {
    engine::AudioSource* src = _drift.Get();
    if (!src) return;
    src->SetVolume(engine::LerpUnclamped(src->Volume(), _driftVolume, 0.3f));
    if (!src->IsPlaying()) src->Play();
}

void AudioController::StopDrift() {
    engine::AudioSource* src = _drift.Get();
    if (!src) return;
    // From 0.3 the volume goes 0.21, 0.147 and so on, reaching silence after about 23 calls.
    float volume = engine::LerpUnclamped(src->Volume(), 0.f, 0.3f);
    if (volume < kSilentVolume) volume = 0.f;
    src->SetVolume(volume);
    if (src->Volume() == 0.f) src->Stop();
}

void AudioController::ForceStopDrift() {
    // The next StopDrift finds the volume at 0 and stops the source; a PlayDrift instead fades in
    // again from silence.
    if (_drift) _drift->SetVolume(0.f);
}

void AudioController::PlayExplode() {
    if (engine::AudioSource* src = _explode.Get()) {
        src->SetVolume(_explodeVolume);
        src->Play();
    }
}

void AudioController::PlayHit() {
    if (_hit) _hit->Play();
}

}  // namespace game
