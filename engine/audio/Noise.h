#pragma once
#include <cstdint>

namespace engine {

enum class NoiseColor {
    White,  ///< every frequency alike: hiss, the crack of a hit
    Pink,   ///< equal energy per octave: wind, surf, tyres
    Brown,  ///< deep rumble: explosions, engines
};

/// A noise generator with its own small seeded generator, so a sound renders the same
/// every run and does not disturb the game's random numbers.
class Noise {
public:
    explicit Noise(NoiseColor color = NoiseColor::White, uint32_t seed = 1);
    /// The next sample, roughly in [-1, 1].
    float Next();

private:
    float White();

    NoiseColor _color;
    uint32_t _state;
    float _b0 = 0.f, _b1 = 0.f, _b2 = 0.f;
};

}  // namespace engine
