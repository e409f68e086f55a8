#pragma once
#include <string_view>

/// Pitch helpers for composing: note names, MIDI numbers, intervals and loop-safe
/// frequencies. A4 = MIDI 69 = 440 Hz; middle C is C4 = MIDI 60; equal temperament.
namespace engine {

/// Frequency of a MIDI note number; fractional numbers bend between notes.
float MidiToHz(float midi);
/// MIDI number of a note name: a letter A-G (either case), any number of '#' or 'b',
/// then the octave ("A4", "C#5", "Bb3", "e2", "C-1"). -1 when it is not a note.
int NoteNumber(std::string_view name);
/// Frequency of a note name, 0 when it is not a note.
float NoteHz(std::string_view name);
/// The frequency `semitones` above `hz` (below when negative).
float Transpose(float hz, float semitones);
/// The frequency nearest to `hz` that fits a whole number of cycles into `seconds`, so
/// that a tone of that length loops without a click.
float LoopFrequency(float hz, float seconds);

}  // namespace engine
