#include "engine/audio/Noise.h"

#include <algorithm>

namespace engine {

Noise::Noise(NoiseColor color, uint32_t seed) : _color(color), _state(seed ? seed : 0x9e3779b9u) {}

float Noise::White() {
    // xorshift32: plenty for sound, and the same on every platform.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) * (2.f / 16777216.f) - 1.f;
}

float Noise::Next() {
    const float w = White();
    switch (_color) {
        case NoiseColor::White:
            return w;
        case NoiseColor::Pink:
            // Three leaky integrators at spread corners approximate the -3 dB per octave slope.
            _b0 = 0.99765f * _b0 + w * 0.0990460f;
            _b1 = 0.96300f * _b1 + w * 0.2965164f;
            _b2 = 0.57000f * _b2 + w * 1.0526913f;
            return std::clamp((_b0 + _b1 + _b2 + w * 0.1848f) * 0.25f, -1.f, 1.f);
        case NoiseColor::Brown:
            // A leaky integrator: a random walk that drifts back to 0.
            _b0 = (_b0 + 0.02f * w) / 1.02f;
            return std::clamp(_b0 * 3.5f, -1.f, 1.f);
    }
    return w;
}

}  // namespace engine
