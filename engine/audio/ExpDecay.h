#pragma once

namespace engine {

/// A struck sound's envelope: a short linear attack to full level, then an exponential
/// fall that reaches silence (-60 dB, then exactly 0) at `length` seconds from the
/// strike. Bells, hits, plucks, clicks, drums.
struct ExpDecay {
    float length = 0.5f;
    float attack = 0.002f;  ///< a couple of milliseconds keeps the onset from clicking

    ExpDecay() = default;
    explicit ExpDecay(float lengthSeconds, float attackSeconds = 0.002f)
        : length(lengthSeconds), attack(attackSeconds) {}
    /// Level in [0, 1] at `t` seconds after the strike.
    float At(float t) const;
};

}  // namespace engine
