#pragma once
#include "engine/audio/Signal.h"

namespace engine {

/// The gentlest filter: a 6 dB per octave low or high pass. Cheap enough to sweep its
/// cutoff every sample.
class OnePole {
public:
    enum class Mode { LowPass, HighPass };

    OnePole(Mode mode, float cutoffHz, int sampleRate = Signal::kDefaultRate);
    static OnePole LowPass(float cutoffHz, int sampleRate = Signal::kDefaultRate) {
        return OnePole(Mode::LowPass, cutoffHz, sampleRate);
    }
    static OnePole HighPass(float cutoffHz, int sampleRate = Signal::kDefaultRate) {
        return OnePole(Mode::HighPass, cutoffHz, sampleRate);
    }

    void SetCutoff(float hz);
    float Cutoff() const { return _cutoff; }
    float Process(float x) {
        _y += _a * (x - _y);
        return _mode == Mode::LowPass ? _y : x - _y;
    }
    float operator()(float x) { return Process(x); }
    void Reset() { _y = 0.f; }

private:
    Mode _mode;
    int _rate;
    float _cutoff = 0.f;
    float _a = 1.f;
    float _y = 0.f;
};

}  // namespace engine
