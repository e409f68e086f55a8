/*
 * Works out the filter's five coefficients from cutoff, resonance and sample rate, which Process
 * then applies to each sample. The constructor goes through Set, so both share the same limits.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

Biquad::Biquad(Mode mode, float hz, float q, int sampleRate) : _mode(mode), _rate(std::max(1, sampleRate)) {
    Set(hz, q);
}

void Biquad::Set(float hz, float q) {
    // At 44100 samples per second the cutoff stops at 21609 Hz, just under half the rate.
    _hz = std::clamp(hz, 1.f, 0.49f * static_cast<float>(_rate));
    _q = std::max(q, 0.05f);
    const double w = 2.0 * Pi<double>() * _hz / _rate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * _q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (_mode) {
        case Mode::LowPass:
            b0 = b2 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            break;
        case Mode::HighPass:
            b0 = b2 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            break;
        case Mode::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1.0 + alpha;
    // Dividing by a0 makes the leading feedback coefficient 1, so Process needs no division.
    _b0 = static_cast<float>(b0 / a0);
    _b1 = static_cast<float>(b1 / a0);
    _b2 = static_cast<float>(b2 / a0);
    _a1 = static_cast<float>(-2.0 * cw / a0);
    _a2 = static_cast<float>((1.0 - alpha) / a0);
}

}  // namespace engine
