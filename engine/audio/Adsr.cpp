/*
 * The level depends on time alone, with no state between calls: At follows attack, decay and
 * sustain while the note is held, then scales the level reached at release by a falling square.
 */
#include "engine/audio/Adsr.h"

#include <algorithm>

namespace engine {

namespace {

float HeldLevel(const Adsr& e, float t) {
    if (t < 0.f) return 0.f;
    // With a zero attack this test fails, so nothing divides by zero.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) {
        const float x = 1.f - t / e.decay;
        return e.sustain + (1.f - e.sustain) * x * x;
    }
    return e.sustain;
}

}  // namespace

float Adsr::At(float t, float held) const {
    held = std::max(held, 0.f);
    if (t < held) return HeldLevel(*this, t);
    if (release <= 0.f) return 0.f;
    const float r = (t - held) / release;
    if (r >= 1.f) return 0.f;
    const float x = 1.f - r;
    return HeldLevel(*this, held) * x * x;
}

float Adsr::Length(float held) const {
    return std::max(held, 0.f) + std::max(release, 0.f);
}

}  // namespace engine
