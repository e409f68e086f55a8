#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Mono float samples at a sample rate: the working material of the synthesiser.
/// Sounds are built by filling signals from oscillators, noise and envelopes, passing
/// them through filters and mixing them, then turned into a clip. The operations
/// return the signal itself so they chain:
///
///     Signal s(0.5f);
///     Oscillator tone(Waveform::Sine, 440.f);
///     ExpDecay ring(0.5f);
///     s.Add([&](float t) { return tone.Next() * ring.At(t); }).Gain(0.5f);
class Signal {
public:
    static constexpr int kDefaultRate = 44100;

    /// `seconds` of silence.
    explicit Signal(float seconds = 0.f, int sampleRate = kDefaultRate);
    static Signal FromSamples(std::vector<float> samples, int sampleRate = kDefaultRate);

    int SampleRate() const { return _rate; }
    size_t Size() const { return _samples.size(); }
    float Seconds() const { return static_cast<float>(_samples.size()) / static_cast<float>(_rate); }
    float& operator[](size_t i) { return _samples[i]; }
    float operator[](size_t i) const { return _samples[i]; }
    std::vector<float>& Samples() { return _samples; }
    const std::vector<float>& Samples() const { return _samples; }
    /// Time in seconds of sample i.
    float TimeOf(size_t i) const { return static_cast<float>(i) / static_cast<float>(_rate); }
    /// Index of the sample at `seconds` (rounded, not clamped).
    size_t IndexOf(float seconds) const;

    /// Adds f(t) to every sample, t in seconds; f is called once per sample, in order,
    /// so it may advance oscillators and filters.
    template <class F>
    Signal& Add(F&& f) {
        for (size_t i = 0; i < _samples.size(); ++i) _samples[i] += f(TimeOf(i));
        return *this;
    }
    /// Multiplies every sample by f(t) (envelopes, tremolo).
    template <class F>
    Signal& Multiply(F&& f) {
        for (size_t i = 0; i < _samples.size(); ++i) _samples[i] *= f(TimeOf(i));
        return *this;
    }
    /// Replaces every sample x by f(x), in order (filters, shapers).
    template <class F>
    Signal& Process(F&& f) {
        for (float& x : _samples) x = f(x);
        return *this;
    }
    /// As Process, for a sound that loops: the samples go through f twice and the
    /// second pass is kept, so a filter or echo already carries the loop's own tail
    /// when the loop starts, and the join is seamless.
    template <class F>
    Signal& ProcessLoop(F&& f) {
        for (float x : _samples) (void)f(x);
        return Process(f);
    }

    /// Adds `other` × gain starting at `atSeconds`. What runs past the end is cut off,
    /// or with `wrap` continues from the start (a note's tail at the end of a loop).
    /// The sample rates should match; `other` is not resampled.
    Signal& Mix(const Signal& other, float gain = 1.f, float atSeconds = 0.f, bool wrap = false);
    Signal& Gain(float gain);
    /// Hard limit to [-limit, limit].
    Signal& Clip(float limit = 1.f);
    /// Soft saturation: tanh(drive·x) scaled so that full scale stays full scale (and
    /// anything louder is held there). Drive above 1 adds warmth and grit; peaks below
    /// full scale are rounded, not cut.
    Signal& Saturate(float drive = 1.f);
    /// Scales so that the largest magnitude is `peak` (silence stays silent).
    Signal& Normalize(float peak = 0.9f);
    /// Linear fade from silence over the first `seconds` / to silence over the last.
    Signal& FadeIn(float seconds);
    Signal& FadeOut(float seconds);
    /// Turns the signal into a seamless loop: its last `seconds` are crossfaded into
    /// its start and then cut off, so the end runs on into the beginning.
    Signal& MakeLoop(float seconds);
    /// Appends `other` after the end.
    Signal& Append(const Signal& other);

    float Peak() const;
    float Rms() const;
    /// The samples as a clip (float PCM at this rate).
    AudioClipPtr ToClip(std::string name = {}) const&;
    /// As above, handing the samples over instead of copying them; the signal is left empty.
    AudioClipPtr ToClip(std::string name = {}) &&;

private:
    int _rate;
    std::vector<float> _samples;
};

}  // namespace engine
