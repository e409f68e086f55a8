#pragma once
#include "engine/audio/Signal.h"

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
    Waveform _wave;
    int _rate;
    double _phase = 0.0;
    float _hz;
    float _target;
    double _glideFactor = 1.0;
    long _glideLeft = 0;
    float _pulseWidth = 0.5f;
};

}  // namespace engine
