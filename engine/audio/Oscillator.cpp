#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Polynomial correction of a unit step at phase 0 spread over one sample each side.
double StepCorrection(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Frac(double x) {
    return x - std::floor(x);
}

}  // namespace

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
    _glideFactor = std::pow(static_cast<double>(hz) / _hz, 1.0 / static_cast<double>(samples));
}

void Oscillator::SetPulseWidth(float width) {
    _pulseWidth = std::clamp(width, 0.01f, 0.99f);
}

void Oscillator::SetPhase(float cycles) {
    _phase = Frac(cycles);
}

float Oscillator::Next(float frequencyScale) {
    const double dt = std::min(0.5, static_cast<double>(_hz) * std::max(frequencyScale, 0.f) / _rate);
    const double t = _phase;
    double v = 0.0;
    switch (_wave) {
        // Single precision is plenty for a phase in [0, 1) and much quicker.
        case Waveform::Sine:
            v = std::sin(2.f * std::numbers::pi_v<float> * static_cast<float>(t));
            break;
        case Waveform::Saw: {
            // Shifted half a cycle so that the ramp passes 0 at the start.
            const double s = Frac(t + 0.5);
            v = 2.0 * s - 1.0 - StepCorrection(s, dt);
            break;
        }
        case Waveform::Square:
            v = t < _pulseWidth ? 1.0 : -1.0;
            v += StepCorrection(t, dt);
            v -= StepCorrection(Frac(t - _pulseWidth), dt);
            break;
        case Waveform::Triangle:
            v = t < 0.25 ? 4.0 * t : (t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0);
            break;
    }
    _phase = Frac(_phase + dt);
    if (_glideLeft > 0) {
        _hz = static_cast<float>(_hz * _glideFactor);
        if (--_glideLeft == 0) _hz = _target;
    }
    return static_cast<float>(v);
}

}  // namespace engine
