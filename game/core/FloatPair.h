#pragma once

namespace game {

/// Two floats stored together, a lower and an upper value (the engine's pitch range, the
/// bounds of a bot hook's random reset delay).
struct FloatPair {
    float lower = 0.f;
    float upper = 0.f;
};

}  // namespace game
