#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/Signal.h"

namespace engine {

/// Places notes on a beat grid and renders them with a voice: melodies, bass lines,
/// drum patterns. Beats are quarter notes at `bpm` beats per minute.
///
///     Sequencer melody(120.f);
///     melody.Line("E5 - D5 C5 | D5 - - . | C5+E5 - - -", 0.5f);  // eighth-note steps
///     Signal music = melody.SetLength(8.f).Render(lead.AsVoice(), true);
class Sequencer {
public:
    struct Note {
        float beat = 0.f;   ///< start, in beats from the sequence's start
        float beats = 1.f;  ///< held for this many beats (the voice's release comes after)
        float hz = 440.f;
        float velocity = 1.f;
    };
    /// Renders one note: frequency, seconds held, velocity in [0, 1]. The signal it
    /// returns (release tail included) is mixed in at the note's start; it should use
    /// the sample rate given to Render.
    using Voice = std::function<Signal(float hz, float heldSeconds, float velocity)>;

    explicit Sequencer(float bpm = 120.f);

    float Bpm() const { return _bpm; }
    float SecondsPerBeat() const { return 60.f / _bpm; }
    float BeatToSeconds(float beat) const { return beat * SecondsPerBeat(); }

    Sequencer& Add(float beat, float beats, float hz, float velocity = 1.f);
    /// Adds a line of steps `stepBeats` long from `startBeat`, one token per step,
    /// separated by spaces: a note name ("C#4") plays it, "C4+E4+G4" plays a chord,
    /// "-" holds the previous note a step longer, "." rests, "|" (a bar line) is
    /// ignored. A token that is not a note rests, with a warning.
    Sequencer& Line(std::string_view tokens, float stepBeats = 0.5f, float startBeat = 0.f,
                    float velocity = 1.f);
    /// Adds a rhythm of hits at `hz` (drums), one character per step: "x" a full hit,
    /// "o" a soft one (0.5), "|" and spaces ignored, anything else ("." by custom) a
    /// rest. Each hit is held one step.
    Sequencer& Pattern(std::string_view hits, float stepBeats = 0.5f, float startBeat = 0.f, float hz = 0.f);
    /// The loop length in beats; without it the sequence ends with its last note.
    Sequencer& SetLength(float beats);
    float LengthBeats() const;
    float LengthSeconds() const { return BeatToSeconds(LengthBeats()); }
    const std::vector<Note>& Notes() const { return _notes; }

    /// A fresh signal of the sequence's length holding every note. With `wrap` the tails
    /// that run past the end continue at the start, so the result loops seamlessly.
    Signal Render(const Voice& voice, bool wrap = false, int sampleRate = Signal::kDefaultRate) const;
    /// Mixes every note into `into` × gain, from its start.
    void RenderInto(Signal& into, const Voice& voice, float gain = 1.f, bool wrap = false) const;

private:
    float _bpm;
    float _length = 0.f;
    bool _fixedLength = false;
    std::vector<Note> _notes;
};

}  // namespace engine
