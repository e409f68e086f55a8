/*
 * Turns a cutoff in hertz into the filter's smoothing factor, 1 - e^(-2π·cutoff/rate), after
 * holding the cutoff just below half the sample rate.
 */
#include "engine/audio/OnePole.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

OnePole::OnePole(Mode mode, float cutoffHz, int sampleRate) : _mode(mode), _rate(std::max(1, sampleRate)) {
    SetCutoff(cutoffHz);
}

void OnePole::SetCutoff(float hz) {
    _cutoff = std::clamp(hz, 0.f, 0.49f * static_cast<float>(_rate));
    _a = 1.f - std::exp(-2.f * kPi * _cutoff / static_cast<float>(_rate));
}

}  // namespace engine
