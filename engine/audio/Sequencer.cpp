/*
 * Turns text into timed notes and mixes them into a signal. Line and Pattern split their text with
 * ForEachToken, walk a beat cursor along it and store notes through Add; both also stretch _length
 * to where the cursor stopped. Render sizes a signal from LengthSeconds, then RenderInto calls the
 * voice once per note and mixes each result at the note's start. Times stay in beats until that
 * last stage.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/audio/Notes.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Calls f(token) for every space-separated token.
template <class F>
void ForEachToken(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        // Trailing spaces leave an empty range here, which must not reach f as a token.
        if (j > i) f(text.substr(i, j - i));
        i = j;
    }
}

}  // namespace

Sequencer::Sequencer(float bpm) : _bpm(std::max(bpm, 1.f)) {}

Sequencer& Sequencer::Add(float beat, float beats, float hz, float velocity) {
    _notes.push_back(Note{beat, std::max(beats, 0.f), hz, std::clamp(velocity, 0.f, 1.f)});
    return *this;
}

Sequencer& Sequencer::Line(std::string_view tokens, float stepBeats, float startBeat, float velocity) {
    float beat = startBeat;
    // The notes the previous step started (a chord is several), which "-" lengthens.
    size_t heldFirst = _notes.size(), heldEnd = _notes.size();
    // With half-beat steps from 0, "C4 - E4" stores C4 at beat 0 for 1 beat and E4 at beat 1 for
    // 0.5, and the cursor ends at 1.5.
    ForEachToken(tokens, [&](std::string_view token) {
        // Returns before the cursor moves, so a bar line takes no time.
        if (token == "|") return;
        if (token == "-") {
            for (size_t i = heldFirst; i < heldEnd; ++i) _notes[i].beats += stepBeats;
        } else if (token == ".") {
            // Empties the held range, so a "-" after a rest only passes time.
            heldFirst = heldEnd = _notes.size();
        } else {
            heldFirst = _notes.size();
            size_t from = 0;
            // The <= lets a trailing '+' yield one last empty name, which is warned about like any
            // other bad one.
            while (from <= token.size()) {
                size_t plus = token.find('+', from);
                if (plus == std::string_view::npos) plus = token.size();
                const std::string_view name = token.substr(from, plus - from);
                const float hz = NoteHz(name);
                if (hz > 0.f)
                    Add(beat, stepBeats, hz, velocity);
                else
                    LogWarning("sequencer: '" + std::string(name) + "' is not a note; it rests");
                from = plus + 1;
            }
            heldEnd = _notes.size();
        }
        beat += stepBeats;
    });
    // Keeps trailing rests in the length, since they leave no note to measure.
    _length = std::max(_length, beat);
    return *this;
}

Sequencer& Sequencer::Pattern(std::string_view hits, float stepBeats, float startBeat, float hz) {
    float beat = startBeat;
    // The cursor outlives each token, so spaces take no time: "x. o." and "x.o." both hit on steps
    // 0 and 2.
    ForEachToken(hits, [&](std::string_view token) {
        for (char c : token) {
            if (c == '|') continue;
            if (c == 'x' || c == 'X') Add(beat, stepBeats, hz, 1.f);
            if (c == 'o' || c == 'O') Add(beat, stepBeats, hz, 0.5f);
            beat += stepBeats;
        }
    });
    _length = std::max(_length, beat);
    return *this;
}

Sequencer& Sequencer::SetLength(float beats) {
    _length = std::max(beats, 0.f);
    _fixedLength = true;
    return *this;
}

float Sequencer::LengthBeats() const {
    // A fixed length wins even when notes run beyond it.
    if (_fixedLength) return _length;
    float end = _length;
    for (const Note& n : _notes) end = std::max(end, n.beat + n.beats);
    return end;
}

Signal Sequencer::Render(const Voice& voice, bool wrap, int sampleRate) const {
    Signal out(LengthSeconds(), sampleRate);
    RenderInto(out, voice, 1.f, wrap);
    return out;
}

void Sequencer::RenderInto(Signal& into, const Voice& voice, float gain, bool wrap) const {
    for (const Note& n : _notes) {
        const Signal s = voice(n.hz, BeatToSeconds(n.beats), n.velocity);
        into.Mix(s, gain, BeatToSeconds(n.beat), wrap);
    }
}

}  // namespace engine
