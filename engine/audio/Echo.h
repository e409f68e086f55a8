#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/Signal.h"

namespace engine {

/// A feedback delay: each repeat comes `delaySeconds` later, `feedback` times softer.
/// A touch of it puts a melody in a room. The delay line is allocated once, here.
class Echo {
public:
    Echo(float delaySeconds, float feedback = 0.35f, float wet = 0.3f, int sampleRate = Signal::kDefaultRate);
    /// Dry input plus `wet` × the delayed repeats.
    float Process(float x) {
        const float delayed = _line[_at];
        _line[_at] = x + delayed * _feedback;
        if (++_at == _line.size()) _at = 0;
        return x + delayed * _wet;
    }
    float operator()(float x) { return Process(x); }

private:
    std::vector<float> _line;
    size_t _at = 0;
    float _feedback;
    float _wet;
};

}  // namespace engine
