#pragma once

namespace engine {

/// Attack-decay-sustain-release envelope, read as a function of time. Times in
/// seconds, levels in [0, 1]. The attack rises linearly; decay and release fall fast
/// and then slowly (a squared curve) and reach their target exactly, so a note is
/// silent precisely at Length(held).
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    /// Level `t` seconds after the note starts, for a note released `held` seconds
    /// after it starts (a release during the attack or decay starts from where it was).
    float At(float t, float held) const;
    /// Seconds from the start of the note to silence: held + release.
    float Length(float held) const;
};

}  // namespace engine
