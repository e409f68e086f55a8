/*
 * Synthesises the menu music, the win jingle and the button click as sample buffers. For the two
 * tunes, note strings go into sequencers, and a voice then turns each note into a Signal that is
 * mixed into the clip's buffer. The music works at kMusicRate throughout, so its voices, filters
 * and buffers must all be given that rate, while the other two clips use the default one. The
 * music is also treated as a ring: tails and filters run across its end into its start, which
 * holds only while every part has the same length.
 */
#include "content/sounds/MenuSounds.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/Synth.h"

namespace content {

using namespace engine;

namespace {

constexpr float kMusicBpm = 120.f;
constexpr float kMusicBeats = 64.f;  // sixteen bars of four

// A tune plays the same few notes again and again: each distinct note is rendered once
// and copied after that, which keeps the start-up quick.
Sequencer::Voice Remembered(Sequencer::Voice voice) {
    using Key = std::tuple<float, float, float>;
    // Held through a shared pointer so that copies of the returned voice use one cache, and so
    // that the lambda, whose captures are const, can still add to it.
    auto rendered = std::make_shared<std::map<Key, Signal>>();
    return [voice = std::move(voice), rendered](float hz, float held, float velocity) {
        // Floats are compared exactly: a note that differs at all in pitch, length or velocity
        // gets its own entry.
        const Key key{hz, held, velocity};
        auto it = rendered->find(key);
        if (it == rendered->end()) it = rendered->emplace(key, voice(hz, held, velocity)).first;
        // Returned by value, so whatever the caller does to its copy leaves the cached note
        // unchanged.
        return it->second;
    };
}

Sequencer::Voice MusicVoice(const Instrument& instrument) {
    // The instrument is captured by copy, so the voice doesn't depend on the caller's variable
    // living on.
    return Remembered([instrument](float hz, float held, float velocity) {
        return instrument.Render(hz, held, velocity, kMusicRate);
    });
}

// A sine dropping from 150 to 45 Hz in 0.08 s; pitch and held time are ignored. At 0.3 s it is
// over before the next kick, a beat (0.5 s) later.
Sequencer::Voice Kick() {
    return Remembered([](float, float, float velocity) {
        Signal s(0.3f, kMusicRate);
        Oscillator body(Waveform::Sine, 150.f, kMusicRate);
        body.GlideTo(45.f, 0.08f);
        const ExpDecay thump(0.3f, 0.001f);
        // Next moves the oscillator on, so this must run once per sample, in order. That state is
        // also why the oscillator is made inside the voice: each render starts afresh.
        s.Add([&](float t) { return velocity * thump.At(t) * body.Next(); });
        return s;
    });
}

// Two layers: band-passed noise over the whole 0.18 s, and a 190 Hz sine at half level that is
// gone after 0.08 s.
Sequencer::Voice Snare() {
    return Remembered([](float, float, float velocity) {
        Signal s(0.18f, kMusicRate);
        Noise noise(NoiseColor::White, 31);
        Biquad rattle = Biquad::BandPass(1800.f, 0.8f, kMusicRate);
        Oscillator skin(Waveform::Sine, 190.f, kMusicRate);
        const ExpDecay snap(0.18f, 0.001f);
        const ExpDecay ring(0.08f, 0.001f);
        s.Add([&](float t) {
            return velocity * (snap.At(t) * rattle(noise.Next()) + 0.5f * ring.At(t) * skin.Next());
        });
        return s;
    });
}

Sequencer::Voice Hat() {
    return Remembered([](float, float, float velocity) {
        Signal s(0.05f, kMusicRate);
        Noise noise(NoiseColor::White, 37);
        // At 22050 samples a second nothing above 11025 Hz exists, so the hat lives mostly between
        // 6 and 11 kHz.
        OnePole thin = OnePole::HighPass(6000.f, kMusicRate);
        const ExpDecay tick(0.05f, 0.0005f);
        s.Add([&](float t) { return velocity * tick.At(t) * thin(noise.Next()); });
        return s;
    });
}

// One bar of the tune's harmony: the chord played on the off-beats and the bass's root
// in two octaves.
struct Bar {
    const char* chord;
    const char* root;
    const char* rootUp;
};

// The chords are voiced to stay between B3 and A4, so the harmony moves in small steps. The loops
// below count on sixteen entries, one per four-beat bar.
constexpr Bar kBars[16] = {
    {"C4+E4+G4", "C2", "C3"}, {"B3+D4+G4", "G2", "G3"}, {"C4+E4+A4", "A2", "A3"}, {"C4+F4+A4", "F2", "F3"},
    {"C4+E4+G4", "C2", "C3"}, {"B3+D4+G4", "G2", "G3"}, {"C4+F4+A4", "F2", "F3"}, {"B3+D4+G4", "G2", "G3"},
    {"C4+F4+A4", "F2", "F3"}, {"B3+D4+G4", "G2", "G3"}, {"B3+E4+G4", "E2", "E3"}, {"C4+E4+A4", "A2", "A3"},
    {"C4+F4+A4", "F2", "F3"}, {"B3+D4+G4", "G2", "G3"}, {"C4+E4+G4", "C2", "C3"}, {"B3+D4+G4", "G2", "G3"},
};

// Eighth-note steps, a bar a line. The last bar leads back into the first.
constexpr const char* kMelody =
    "G4 - C5 - E5 - D5 C5 | D5 - - . B4 - G4 - | A4 - C5 - E5 - D5 C5 | C5 - - . A4 - F4 - | "
    "E5 - G5 - C6 - B5 G5 | B5 - A5 G5 D5 - G5 - | A5 - G5 F5 E5 - D5 C5 | D5 - - - . . C5 B4 | "
    "A4 - C5 - F5 - E5 F5 | G5 - - - D5 - B4 - | G4 - B4 - E5 - D5 E5 | C5 - - - . A4 C5 E5 | "
    "F5 - E5 F5 A5 - G5 F5 | G5 - D5 - B4 - D5 G5 | E5 - C5 - G5 - E5 C5 | D5 - - - B4 - D5 . |";

}  // namespace

Signal ComposeMenuMusic() {
    Sequencer lead(kMusicBpm), bass(kMusicBpm), chords(kMusicBpm);
    lead.Line(kMelody, 0.5f);
    for (int i = 0; i < 16; ++i) {
        const Bar& bar = kBars[i];
        const std::string low = bar.root, high = bar.rootUp, chord = bar.chord;
        // In beats, not seconds: bar 5 starts at beat 20, which is 10 s in.
        const float start = 4.f * static_cast<float>(i);
        // Eight half-beat steps fill the bar. The first reads "C2 . C3 C2 . C2 C3 C2".
        bass.Line(low + " . " + high + " " + low + " . " + low + " " + high + " " + low, 0.5f, start);
        chords.Line(". " + chord + " . " + chord + " . " + chord + " . " + chord, 0.5f, start, 0.7f);
    }

    Sequencer kick(kMusicBpm), snare(kMusicBpm), hat(kMusicBpm);
    for (int i = 0; i < 16; ++i) {
        const float start = 4.f * static_cast<float>(i);
        // True for bars 7 and 15, the last of each half, where the snare keeps its two main hits
        // and adds a fill.
        const bool fill = i % 8 == 7;
        kick.Pattern("x...o...x...o...", 0.25f, start);
        snare.Pattern(fill ? "....x...o.o.xoxx" : "....x.......x...", 0.25f, start);
        hat.Pattern("o.x.o.x.o.x.o.x.", 0.25f, start);
    }
    // One length for all gives every part the same wrap point, whatever note or rest it ends on.
    for (Sequencer* s : {&lead, &bass, &chords, &kick, &snare, &hat}) s->SetLength(kMusicBeats);

    Instrument leadTone;
    leadTone.wave = Waveform::Square;
    leadTone.pulseWidth = 0.25f;
    leadTone.envelope = Adsr{0.005f, 0.15f, 0.55f, 0.12f};
    leadTone.detuneCents = 6.f;
    leadTone.cutoffHz = 2000.f;
    leadTone.cutoffEnvelopeHz = 2500.f;
    leadTone.vibratoSemitones = 0.15f;
    leadTone.vibratoDelay = 0.2f;

    Instrument bassTone;
    bassTone.wave = Waveform::Saw;
    // Attack and decay take 0.103 s, well inside an eighth's 0.25 s, and the short release keeps
    // repeated notes apart.
    bassTone.envelope = Adsr{0.003f, 0.1f, 0.5f, 0.06f};
    bassTone.subOctave = 0.5f;
    bassTone.cutoffHz = 350.f;
    bassTone.cutoffEnvelopeHz = 900.f;

    Instrument chordTone;
    chordTone.wave = Waveform::Triangle;
    chordTone.envelope = Adsr{0.004f, 0.12f, 0.3f, 0.1f};
    chordTone.detuneCents = 8.f;

    // Every part wraps its tails round to the start, and the echo is run round the loop
    // once before it is kept, so the end runs on into the beginning.
    Signal melody = lead.Render(MusicVoice(leadTone), true, kMusicRate);
    // 0.375 s is three quarters of a beat, so the repeats fall between the melody's eighths. Run
    // before the mix, the echo leaves bass, chords and drums dry.
    melody.ProcessLoop(Echo(0.375f, 0.3f, 0.3f, kMusicRate));

    // The header states the length by hand; a change of tempo or bar count that doesn't match it
    // stops the build here.
    static_assert(kMusicBeats * 60.f / kMusicBpm == kMusicSeconds);
    Signal music(kMusicSeconds, kMusicRate);
    music.Mix(melody, 0.45f);
    bass.RenderInto(music, MusicVoice(bassTone), 0.55f, true);
    chords.RenderInto(music, MusicVoice(chordTone), 0.22f, true);
    kick.RenderInto(music, Kick(), 0.8f, true);
    snare.RenderInto(music, Snare(), 0.3f, true);
    hat.RenderInto(music, Hat(), 0.12f, true);
    // The order matters: the first Normalize gives Saturate a known level to work on, and the
    // second sets the final level after Saturate has changed it.
    music.ProcessLoop(OnePole::HighPass(30.f, kMusicRate)).Normalize(1.f).Saturate(1.2f).Normalize(0.85f);
    return music;
}

Signal ComposeWinJingle() {
    Sequencer arpeggio(160.f), chord(160.f);
    arpeggio.Line("G4 C5 E5 G5 C6", 0.5f);
    // Five rests hold the chord back 2.5 beats (0.9375 s), until the arpeggio's five notes are
    // done.
    chord.Line(". . . . . C5+E5+G5+C6 - - -", 0.5f);
    chord.Line(". . . . . C3 - - -", 0.5f);
    // Room for the chord's release after it is let go.
    for (Sequencer* s : {&arpeggio, &chord}) s->SetLength(kWinSeconds * 160.f / 60.f);

    Instrument bright;
    bright.wave = Waveform::Square;
    bright.pulseWidth = 0.25f;
    bright.envelope = Adsr{0.004f, 0.12f, 0.5f, 0.2f};
    bright.detuneCents = 7.f;
    bright.cutoffHz = 2500.f;
    bright.cutoffEnvelopeHz = 3000.f;

    Instrument warm;
    warm.wave = Waveform::Triangle;
    // The chord's steps end at beat 4.5, or 1.6875 s; the clip's remaining 0.5625 s just holds
    // this 0.5 s release.
    warm.envelope = Adsr{0.01f, 0.2f, 0.7f, 0.5f};
    warm.detuneCents = 9.f;
    warm.vibratoSemitones = 0.12f;

    // No cache here, as no note repeats within either part. This buffer also receives the chord,
    // so the arpeggio needs its full six-beat length set first.
    Signal jingle = arpeggio.Render(bright.AsVoice());
    chord.RenderInto(jingle, warm.AsVoice(), 0.8f);
    // The narrow square leans to one side; the high pass takes that offset out.
    jingle.Process(Echo(0.1875f, 0.3f, 0.25f))
        .Process(OnePole::HighPass(30.f))
        .Normalize(0.85f)
        .FadeOut(0.15f);
    return jingle;
}

Signal ComposeClick() {
    Signal click(kClickSeconds);
    Oscillator tick(Waveform::Sine, 1800.f);
    // The pitch falls an octave in the first half of the clip.
    tick.GlideTo(900.f, 0.03f);
    const ExpDecay body(0.06f, 0.0008f);
    // A breath of noise gives the tick its edge; the low pass keeps it soft.
    Noise noise(NoiseColor::White, 8);
    OnePole soft = OnePole::LowPass(4000.f);
    // The noise lasts only the first fifth of the 60 ms.
    const ExpDecay edge(0.012f, 0.0005f);
    click.Add(
        [&](float t) { return 0.8f * body.At(t) * tick.Next() + 0.3f * edge.At(t) * soft(noise.Next()); });
    // The two layers' weights add up to 1.1, so the level is set only after they are summed.
    click.Normalize(0.6f);
    return click;
}

}  // namespace content
