#pragma once
#include <cstdint>

namespace engine {

/// Seeded random numbers, the same sequence on every platform for one seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b);
    /// Uniform float in [a, b].
    float Range(float a, float b);
    uint64_t Next();

private:
    uint64_t _state = 0;
};

}  // namespace engine
