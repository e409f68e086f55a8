#pragma once
#include <algorithm>
#include <cmath>

#include "engine/audio/Signal.h"
#include "engine/core/Math.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle };

/// A tone generator. Every waveform starts at 0 rising (the square at its high half),
/// so a tone of f Hz crosses zero 2f times a second. Square and saw are band-limited
/// (their edges are smoothed over a sample), which keeps high notes free of whistles.
class Oscillator {
public:
    explicit Oscillator(Waveform wave = Waveform::Sine, float hz = 440.f,
                        int sampleRate = Signal::kDefaultRate);

    Waveform Wave() const { return _wave; }
    float Frequency() const { return _hz; }
    /// Jumps to `hz` at once and ends any glide.
    void SetFrequency(float hz);
    /// Glides from the current frequency to `hz` over `seconds`, evenly in pitch
    /// (the same number of semitones each second); 0 seconds jumps.
    void GlideTo(float hz, float seconds);
    /// Share of a square's cycle spent high, in (0, 1); 0.5 by default.
    void SetPulseWidth(float width);
    /// Position in the cycle, in cycles [0, 1).
    void SetPhase(float cycles);
    float Phase() const { return static_cast<float>(_phase); }

    /// The next sample in [-1, 1]. `frequencyScale` bends this one sample's frequency
    /// (vibrato, frequency modulation) without disturbing a glide.
    float Next(float frequencyScale = 1.f);

private:
    // Polynomial correction of a unit step at phase 0 spread over one sample each side.
    static double StepCorrection(double t, double dt) {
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
    static double Frac(double x) { return x - std::floor(x); }

    Waveform _wave;
    int _rate;
    double _phase = 0.0;
    float _hz;
    float _target;
    double _glideFactor = 1.0;
    long _glideLeft = 0;
    float _pulseWidth = 0.5f;
};

// Inline: it runs once per sample of every tone, and a call would cost about as much as
// the work.
inline float Oscillator::Next(float frequencyScale) {
    const double dt = std::min(0.5, static_cast<double>(_hz) * std::max(frequencyScale, 0.f) / _rate);
    const double t = _phase;
    double v = 0.0;
    switch (_wave) {
        // Single precision is plenty for a phase in [0, 1) and much quicker.
        case Waveform::Sine:
            v = std::sin(2.f * kPi * static_cast<float>(t));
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
