#pragma once
#include "engine/audio/AudioSource.h"

/// The scene's mixer settings: where each source is heard from, which bus it rides, and
/// the menu music's level.
namespace content::SoundMix {

/// A car's sources sit on the car. The chase camera's lens is about 28 units behind
/// the player's car, so the reference distance keeps the player's own car near full
/// volume; beyond it a car fades fast (60 units: 14 dB under a car within 25).
inline constexpr engine::AudioDistances kCarDistances{25.f, 3.f, 250.f};

/// The bus of the cars' running sounds (engine, tyres, brake), which the scene's mixer
/// fades out under the lose card.
inline constexpr engine::AudioSystem::Bus kCarBus = engine::AudioSystem::Bus::Secondary;

/// The menu music's volume: with every clip at one loudness this puts the start screen
/// within a few dB of the race's own level (the player's engine at 0.1 and the bots').
inline constexpr float kMusicVolume = 0.1f;

/// The gain of the whole mix. The sources' own volumes keep the cars, the music and the
/// interface in balance but leave a race near -40 dBFS, far under what a phone's speaker
/// wants; four times (+12 dB) puts it near -28 dBFS with its peaks still well under full
/// scale, and the limiter rounds off a pile-up.
inline constexpr float kMasterGain = 4.f;

/// The other non-spatial sources, set once by the scene (the sound manager plays the
/// jingle and the click as they are): every clip has the same loudness, so the volume
/// alone places each against the race.
inline constexpr float kWinVolume = 0.15f;
inline constexpr float kClickVolume = 0.2f;
inline constexpr float kCheerVolume = 0.25f;
/// The hit of the player's hook on a bot (its car plays it as it is): a clang over the
/// engine, not a blast.
inline constexpr float kHitVolume = 0.3f;

/// A car source: spatial, and on the car bus when it is one of the running sounds
/// (engine, tyres, brake) that fall silent under the lose card; the crash and the hit stay
/// on the master bus and ring out.
void SetUpCarSource(engine::AudioSource& source, bool running);

}  // namespace content::SoundMix
