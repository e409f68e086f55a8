/*
 * Sets up the state that Next advances sample by sample: frequency, glide, pulse width and phase.
 * Negative frequencies become 0.
 */
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace engine {

Oscillator::Oscillator(Waveform wave, float hz, int sampleRate)
    : _wave(wave), _rate(std::max(1, sampleRate)), _hz(std::max(hz, 0.f)), _target(_hz) {}

void Oscillator::SetFrequency(float hz) {
    _hz = _target = std::max(hz, 0.f);
    _glideLeft = 0;
}

void Oscillator::GlideTo(float hz, float seconds) {
    hz = std::max(hz, 0.f);
    const long samples = std::lround(std::max(seconds, 0.f) * static_cast<float>(_rate));
    if (samples <= 0 || _hz <= 0.f || hz <= 0.f) {
        SetFrequency(hz);
        return;
    }
    _target = hz;
    _glideLeft = samples;
    // A constant ratio per sample: 220 to 440 Hz over 100 samples multiplies by 2^(1/100),
    // reaching about 311 Hz halfway.
    _glideFactor = std::pow(static_cast<double>(hz) / _hz, 1.0 / static_cast<double>(samples));
}

void Oscillator::SetPulseWidth(float width) {
    _pulseWidth = std::clamp(width, 0.01f, 0.99f);
}

void Oscillator::SetPhase(float cycles) {
    _phase = Frac(cycles);
}

}  // namespace engine
