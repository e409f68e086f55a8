#include "content/sounds/Loudness.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

float FromDb(float db) {
    return std::pow(10.f, db / 20.f);
}

// Above the knee the samples bend toward the ceiling and never reach it; below it they are
// untouched, and the slope is 1 at the knee, so the curve has no corner to hear.
void SoftCeiling(engine::Signal& s, float ceiling) {
    const float knee = 0.7f * ceiling;
    const float room = ceiling - knee;
    s.Process([=](float x) {
        const float a = std::abs(x);
        if (a <= knee) return x;
        return std::copysign(knee + room * std::tanh((a - knee) / room), x);
    });
}

}  // namespace

float LoudestRmsDb(const engine::Signal& s, float windowSeconds) {
    const size_t n = s.Size();
    if (n == 0) return -200.f;
    const size_t window = std::clamp<size_t>(s.IndexOf(windowSeconds), 1, n);
    const size_t hop = std::max<size_t>(1, window / 8);
    double loudest = 0.0;
    for (size_t start = 0; start + window <= n; start += hop) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
        if (start + window == n) break;
        if (start + hop + window > n) start = n - window - hop;  // the last window ends at the end
    }
    return loudest > 0.0 ? static_cast<float>(10.0 * std::log10(loudest)) : -200.f;
}

engine::Signal& LevelLoudness(engine::Signal& s) {
    const float ceiling = FromDb(kClipCeilingDb);
    // The ceiling takes a little of the loudness back, so a few rounds close in on the
    // target; a peaky sound needs more of them.
    for (int round = 0; round < 16; ++round) {
        const float db = LoudestRmsDb(s);
        if (db <= -200.f || std::abs(db - kClipLoudnessDb) < 0.02f) return s;
        s.Gain(FromDb(kClipLoudnessDb - db));
        if (s.Peak() > 0.7f * ceiling) SoftCeiling(s, ceiling);
    }
    return s;
}

}  // namespace content
