#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Signal.h"

/// The sounds a car makes. The car's sources play them at volumes well below 1, so each
/// clip peaks near full scale and the source sets the level.
namespace content {

/// The clips' lengths in seconds, known without composing them: a silent run plays its
/// sounds by their lengths alone.
inline constexpr float kEngineLoopSeconds = 1.f;
inline constexpr float kDriftLoopSeconds = 2.f;
inline constexpr float kBrakeSeconds = 0.8f;
inline constexpr float kExplodeSeconds = 1.8f;
inline constexpr float kHitSeconds = 0.4f;

/// The clips every car plays, one for each sound of the car's audio controller and named
/// as its sources are. Filled by name (`.explode = ...`), so no two can be swapped, and
/// -Wextra flags one left out.
struct CarSounds {
    engine::AudioClipPtr engine;
    engine::AudioClipPtr drift;
    engine::AudioClipPtr brake;
    engine::AudioClipPtr explode;
    engine::AudioClipPtr hit;
};

/// A one-second engine loop at 60 firings a second, rich in harmonics so that it still
/// reads as an engine from pitch 0.7 (idle) to 2.6 (flat out). Joins without a click.
engine::Signal ComposeEngineLoop();
/// A two-second tyre-screech loop: noise ringing in a wobbling band around 2 kHz over a
/// faint squealing tone. Joins without a click.
engine::Signal ComposeDriftLoop();
/// A brake squeal of 0.8 s whose pitch sinks as the car comes to rest.
engine::Signal ComposeBrake();
/// A boom with a crackling tail, 1.8 s.
engine::Signal ComposeExplode();
/// A short metallic clang, 0.4 s.
engine::Signal ComposeHit();

}  // namespace content
