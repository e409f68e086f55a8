#include "engine/audio/ExpDecay.h"

#include <cmath>

namespace engine {

float ExpDecay::At(float t) const {
    if (t < 0.f || t >= length) return 0.f;
    if (attack > 0.f && t < attack) return t / attack;
    // e^-6.9 is -60 dB; shifting the curve down by that much lands it on exactly 0.
    constexpr float k = 6.907755f;
    const float floor = std::exp(-k);
    if (length <= attack) return 0.f;
    const float x = (t - attack) / (length - attack);
    return (std::exp(-k * x) - floor) / (1.f - floor);
}

}  // namespace engine
