#pragma once
#include "engine/audio/Signal.h"

/// Every clip of the game leaves composition at one loudness, so the sources' volumes
/// alone set the balance of the mix: a loop and a one-shot at the same volume sound
/// equally loud.
namespace content {

/// The loudness every clip is brought to: the RMS of its loudest 300 ms (of the whole
/// clip when it is shorter), in dB below full scale.
inline constexpr float kClipLoudnessDb = -16.f;
/// No sample of a clip rises above this, in dB below full scale.
inline constexpr float kClipCeilingDb = -1.f;
inline constexpr float kLoudnessWindowSeconds = 0.3f;

/// The RMS of the loudest window of `windowSeconds` (the whole signal when shorter), in
/// dB below full scale; silence reads as -200.
float LoudestRmsDb(const engine::Signal& s, float windowSeconds = kLoudnessWindowSeconds);

/// Brings `s` to kClipLoudnessDb; peaks that would pass kClipCeilingDb are rounded off
/// by a soft knee below the ceiling, so the shape of a loop's join is kept.
engine::Signal& LevelLoudness(engine::Signal& s);

}  // namespace content
