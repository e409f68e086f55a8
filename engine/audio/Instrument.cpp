/*
 * Renders a note by summing up to three oscillators, filtering the sum and scaling it by the
 * envelope, one sample at a time. The buffer is sized from the envelope's length, so the release
 * fits in it. AsVoice wraps the same rendering for the sequencer.
 */
#include "engine/audio/Instrument.h"

#include <cmath>

#include "engine/audio/Notes.h"
#include "engine/audio/OnePole.h"

namespace engine {

Signal Instrument::Render(float hz, float heldSeconds, float velocity, int sampleRate) const {
    Signal s(envelope.Length(heldSeconds), sampleRate);
    const float start = slideSemitones != 0.f ? Transpose(hz, slideSemitones) : hz;
    Oscillator main(wave, start, sampleRate);
    // Transpose counts in semitones, so 10 cents become 0.1.
    Oscillator second(wave, Transpose(start, detuneCents / 100.f), sampleRate);
    Oscillator sub(Waveform::Sine, start * 0.5f, sampleRate);
    Oscillator lfo(Waveform::Sine, vibratoHz, sampleRate);
    main.SetPulseWidth(pulseWidth);
    second.SetPulseWidth(pulseWidth);
    // The second voice starts a quarter cycle on, so the two never cancel at the onset.
    second.SetPhase(0.25f);
    if (slideSemitones != 0.f) {
        main.GlideTo(hz, slideSeconds);
        // Each oscillator glides to its own target, so the detune and the octave gap hold once the
        // slide ends.
        second.GlideTo(Transpose(hz, detuneCents / 100.f), slideSeconds);
        sub.GlideTo(hz * 0.5f, slideSeconds);
    }
    // Two one-pole stages: 12 dB per octave, and cheap to sweep every sample.
    OnePole lp1 = OnePole::LowPass(cutoffHz, sampleRate);
    OnePole lp2 = OnePole::LowPass(cutoffHz, sampleRate);
    const bool filtered = cutoffHz > 0.f;
    const float level = gain * velocity;

    size_t sample = 0;
    s.Add([&](float t) {
        const float env = envelope.At(t, heldSeconds);
        float bend = 1.f;
        // The vibrato oscillator is stepped only after the delay, so its cycle begins there.
        if (vibratoSemitones > 0.f && t > vibratoDelay)
            bend = std::exp2(vibratoSemitones * lfo.Next() / 12.f);
        float v = main.Next(bend);
        // Averaging the two keeps the level from doubling when detune is on.
        if (detuneCents != 0.f) v = 0.5f * (v + second.Next(bend));
        if (subOctave > 0.f) v += subOctave * sub.Next(bend);
        if (filtered) {
            // Every 32 samples (under a millisecond) is smooth enough for the ear.
            if (cutoffEnvelopeHz > 0.f && sample++ % 32 == 0) {
                lp1.SetCutoff(cutoffHz + cutoffEnvelopeHz * env);
                lp2.SetCutoff(cutoffHz + cutoffEnvelopeHz * env);
            }
            v = lp2.Process(lp1.Process(v));
        }
        return v * env * level;
    });
    return s;
}

Sequencer::Voice Instrument::AsVoice() const {
    // The lambda owns a copy, so the voice outlives this instrument and ignores later edits to it.
    Instrument copy = *this;
    return [copy](float hz, float held, float velocity) { return copy.Render(hz, held, velocity); };
}

}  // namespace engine
