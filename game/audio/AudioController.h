#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/FloatPair.h"

namespace engine {
class AudioSource;
}

namespace game {

/// The sounds of one car (the player's or a bot's): engine with gear shifts, drift,
/// brake, explosion and hit. The movement code calls it every physics step; it turns
/// those calls into fades. Bots play the engine, drift and brake at half volume.
class AudioController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> _engine;
    engine::Ref<engine::AudioSource> _drift;
    engine::Ref<engine::AudioSource> _brake;
    engine::Ref<engine::AudioSource> _explode;
    engine::Ref<engine::AudioSource> _hit;
    engine::AudioClipPtr _engineSound;
    engine::AudioClipPtr _driftSound;
    engine::AudioClipPtr _brakeSound;
    engine::AudioClipPtr _explodeSound;
    engine::AudioClipPtr _hitSound;  ///< may stay empty: the hit source keeps its own clip

    float _engineVolume = 0.1f;
    float _driftVolume = 0.3f;
    float _breakVolume = 0.15f;  ///< the brake plays at this volume
    float _explodeVolume = 0.5f;
    /// lower: the pitch the engine starts at; upper: the top pitch it climbs toward,
    /// raised by 20 % at each gear shift while below 2.5.
    FloatPair _pitchBorders{0.7f, 1.5f};
    /// Engine volume kept while the engine is muted; 0 means not muted.
    float _saveEngineVolume = 0.f;
    /// Wall-clock seconds from the engine's start or last shift to the next shift.
    float _changeEnginePitchTime = 2.f;
    /// Wall-clock seconds (engine::Clock) of the engine's start or last gear shift.
    double _engineStartTime = 0.0;

    /// Halves the volumes for a bot, then InitSounds().
    void OnStart() override;
    /// After the finish: fades the drift out and keeps the engine stopped.
    void OnUpdate() override;

    void InitSounds();
    /// Each physics step while driving: starts, un-mutes or fades in and climbs the engine.
    void PlayEngine();
    /// Mutes the engine (remembering its volume); after the finish stops it and brakes once.
    void StopEngine();
    void PlayDrift();
    void StopDrift();
    /// Drift volume 0 at once; the source keeps playing.
    void ForceStopDrift();
    void PlayExplode();
    void PlayHit();

    /// Below this the fading drift counts as silent and its source stops: a float that
    /// keeps losing 30 % never reaches exactly 0.
    static constexpr float kSilentVolume = 1e-4f;

private:
    void EngineChangePitch();
    double Now() const;
};

}  // namespace game
