/*
 * Edits a buffer of mono samples in place and hands the result over as a clip. Times in seconds
 * are rounded to sample counts at the signal's own rate, and negative times count as 0. Mixing,
 * gain, limiting and fades keep the length, while MakeLoop shortens the signal and Append
 * lengthens it.
 */
#include "engine/audio/Signal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

Signal::Signal(float seconds, int sampleRate)
    : _rate(std::max(1, sampleRate)),
      _samples(static_cast<size_t>(std::lround(std::max(seconds, 0.f) * static_cast<float>(_rate))), 0.f) {}

Signal Signal::FromSamples(std::vector<float> samples, int sampleRate) {
    Signal s(0.f, sampleRate);
    s._samples = std::move(samples);
    return s;
}

size_t Signal::IndexOf(float seconds) const {
    return static_cast<size_t>(std::lround(std::max(seconds, 0.f) * static_cast<float>(_rate)));
}

Signal& Signal::Mix(const Signal& other, float gain, float atSeconds, bool wrap) {
    const size_t n = _samples.size();
    // An empty signal has no room to mix into, and the modulo below would divide by zero.
    if (n == 0) return *this;
    size_t at = IndexOf(atSeconds);
    if (wrap) at %= n;
    for (size_t i = 0; i < other.Size(); ++i) {
        size_t j = at + i;
        if (j >= n) {
            if (!wrap) break;
            // In a signal of 100 samples, 30 samples mixed at index 90 put 10 at the end and, with
            // wrap, 20 at the start.
            j %= n;
        }
        _samples[j] += other[i] * gain;
    }
    return *this;
}

Signal& Signal::Gain(float gain) {
    for (float& x : _samples) x *= gain;
    return *this;
}

Signal& Signal::Clip(float limit) {
    limit = std::abs(limit);
    for (float& x : _samples) x = std::clamp(x, -limit, limit);
    return *this;
}

Signal& Signal::Saturate(float drive) {
    // The floor keeps tanh(drive) above 0, as the next line divides by it. With drive 2, an input
    // of 0.5 becomes 0.762 / 0.964, about 0.79, and 1 stays 1.
    drive = std::max(drive, 1e-3f);
    const float norm = 1.f / std::tanh(drive);
    for (float& x : _samples) x = std::clamp(std::tanh(drive * x) * norm, -1.f, 1.f);
    return *this;
}

Signal& Signal::Normalize(float peak) {
    const float p = Peak();
    if (p > 0.f) Gain(peak / p);
    return *this;
}

Signal& Signal::FadeIn(float seconds) {
    const size_t n = std::min(IndexOf(seconds), _samples.size());
    for (size_t i = 0; i < n; ++i) _samples[i] *= static_cast<float>(i) / static_cast<float>(n);
    return *this;
}

Signal& Signal::FadeOut(float seconds) {
    const size_t n = std::min(IndexOf(seconds), _samples.size());
    const size_t start = _samples.size() - n;
    // Over 4 samples the factors are 0.75, 0.5, 0.25 and 0, so the last sample is silent.
    for (size_t i = 0; i < n; ++i)
        _samples[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
    return *this;
}

Signal& Signal::MakeLoop(float seconds) {
    // At most half the signal, so the start being written never overlaps the tail being read. With
    // 10 samples and a fade of 4, sample 0 blends with sample 6 and 6 samples remain; the last of
    // them, sample 5, leads into what was sample 6.
    const size_t n = std::min(IndexOf(seconds), _samples.size() / 2);
    if (n == 0) return *this;
    const size_t tail = _samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        // Equal-power curves keep the loudness even through the join of unrelated noise.
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float in = std::sin(w * kPi / 2.f);
        const float out = std::cos(w * kPi / 2.f);
        _samples[i] = _samples[i] * in + _samples[tail + i] * out;
    }
    _samples.resize(tail);
    return *this;
}

Signal& Signal::Append(const Signal& other) {
    _samples.insert(_samples.end(), other._samples.begin(), other._samples.end());
    return *this;
}

float Signal::Peak() const {
    float p = 0.f;
    for (float x : _samples) p = std::max(p, std::abs(x));
    return p;
}

float Signal::Rms() const {
    if (_samples.empty()) return 0.f;
    double sum = 0.0;
    for (float x : _samples) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

AudioClipPtr Signal::ToClip(std::string name) const& {
    return AudioClip::FromFloat(_samples, _rate, std::move(name));
}

AudioClipPtr Signal::ToClip(std::string name) && {
    return AudioClip::FromFloat(std::move(_samples), _rate, std::move(name));
}

}  // namespace engine
