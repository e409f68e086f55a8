#pragma once
#include "engine/audio/Adsr.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Signal.h"

namespace engine {

/// A ready-made voice for melodies and bass lines: an oscillator (optionally a second
/// one detuned against it, and one an octave below), an envelope, a low pass whose
/// cutoff opens with the envelope, vibrato and a slide into the note.
struct Instrument {
    Waveform wave = Waveform::Square;
    float pulseWidth = 0.5f;  ///< square only
    Adsr envelope{0.005f, 0.12f, 0.6f, 0.12f};
    float gain = 0.4f;
    float detuneCents = 0.f;       ///< > 0: a second oscillator this many cents sharp (a chorus)
    float subOctave = 0.f;         ///< level of a sine an octave below (weight for a bass)
    float cutoffHz = 0.f;          ///< low-pass cutoff; 0 leaves the tone open
    float cutoffEnvelopeHz = 0.f;  ///< added to the cutoff at the envelope's peak (a pluck)
    float vibratoSemitones = 0.f;  ///< depth of the vibrato
    float vibratoHz = 5.5f;
    float vibratoDelay = 0.15f;  ///< seconds into the note before the vibrato starts
    float slideSemitones = 0.f;  ///< start this far off the pitch and glide onto it
    float slideSeconds = 0.04f;

    /// One note: held `heldSeconds`, then released; the signal lasts until silence.
    Signal Render(float hz, float heldSeconds, float velocity = 1.f,
                  int sampleRate = Signal::kDefaultRate) const;
    /// This instrument as a sequencer voice (at the default sample rate).
    Sequencer::Voice AsVoice() const;
};

}  // namespace engine
