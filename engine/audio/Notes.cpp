/*
 * Converts note names to numbers and numbers to frequencies on a 440 Hz equal-tempered scale, with
 * helpers to shift a pitch or fit it to a loop. A name that can't be parsed gives -1, which NoteHz
 * turns into 0.
 */
#include "engine/audio/Notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

float MidiToHz(float midi) {
    return 440.f * std::exp2((midi - 69.f) / 12.f);
}

int NoteNumber(std::string_view name) {
    if (name.empty()) return -1;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semitone += name[i] == '#' ? 1 : -1;
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        octave = octave * 10 + (name[i] - '0');
        // Checked at each digit, so a long run of digits can't overflow the int.
        if (octave > 20) return -1;
    }
    if (negative) octave = -octave;
    // Bb3 has semitone 11 - 1 = 10, giving 12 * 4 + 10 = 58.
    const int midi = 12 * (octave + 1) + semitone;
    return midi < 0 ? -1 : midi;
}

float NoteHz(std::string_view name) {
    const int n = NoteNumber(name);
    return n < 0 ? 0.f : MidiToHz(static_cast<float>(n));
}

float Transpose(float hz, float semitones) {
    return hz * std::exp2(semitones / 12.f);
}

float LoopFrequency(float hz, float seconds) {
    if (seconds <= 0.f) return hz;
    // A whole number of cycles lets the loop join without a jump: 100.3 Hz over 0.5 s rounds to 50
    // cycles, so 100 Hz.
    const float cycles = std::max(1.f, std::round(hz * seconds));
    return cycles / seconds;
}

}  // namespace engine
