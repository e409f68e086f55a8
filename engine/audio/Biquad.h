#pragma once
#include "engine/audio/Signal.h"

namespace engine {

/// A two-pole resonant filter (12 dB per octave): low pass, high pass or band pass.
/// `q` sets the resonance: 0.707 is flat, higher rings at the cutoff (a squeal, a
/// whistle, a tyre's howl), and a band pass with a high q picks one pitch out of noise.
class Biquad {
public:
    enum class Mode { LowPass, HighPass, BandPass };

    Biquad(Mode mode, float hz, float q = 0.707f, int sampleRate = Signal::kDefaultRate);
    static Biquad LowPass(float hz, float q = 0.707f, int sampleRate = Signal::kDefaultRate) {
        return Biquad(Mode::LowPass, hz, q, sampleRate);
    }
    static Biquad HighPass(float hz, float q = 0.707f, int sampleRate = Signal::kDefaultRate) {
        return Biquad(Mode::HighPass, hz, q, sampleRate);
    }
    /// Peak gain 1 at `hz`.
    static Biquad BandPass(float hz, float q = 2.f, int sampleRate = Signal::kDefaultRate) {
        return Biquad(Mode::BandPass, hz, q, sampleRate);
    }

    /// Moves the cutoff (or centre) and resonance; the filter's memory is kept, so it
    /// may be swept while it runs.
    void Set(float hz, float q);
    float Frequency() const { return _hz; }
    float Process(float x) {
        // Transposed direct form II: two memory cells, well behaved while swept.
        const float y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return y;
    }
    float operator()(float x) { return Process(x); }
    void Reset() { _z1 = _z2 = 0.f; }

private:
    Mode _mode;
    int _rate;
    float _hz = 0.f;
    float _q = 0.707f;
    float _b0 = 1.f, _b1 = 0.f, _b2 = 0.f, _a1 = 0.f, _a2 = 0.f;
    float _z1 = 0.f, _z2 = 0.f;
};

}  // namespace engine
