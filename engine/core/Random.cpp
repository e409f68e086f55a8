/*
 * Advances a 64-bit state by a constant and scrambles it into each output, from which both Range
 * overloads draw.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
    _state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

uint64_t Random::Next() {
    // splitmix64: small, fast and identical everywhere.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // For a span of 10, UINT64_MAX leaves remainder 5, so the top values that would favour small
    // results are drawn again.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // rejection keeps it uniform
    uint64_t v;
    do v = Next();
    while (v >= limit);
    return static_cast<int>(a + static_cast<int64_t>(v % span));
}

float Random::Range(float a, float b) {
    // Dividing by 2^24 - 1 lets b itself come out.
    double u = static_cast<double>(Next() >> 40) / static_cast<double>((1ull << 24) - 1);  // [0, 1]
    return static_cast<float>(a + (b - a) * u);
}

}  // namespace engine
