// The synthesiser: tones have their pitch, envelopes their length, filters pass and stop
// what they should, the sequencer places notes, and loops join.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/Synth.h"

using namespace engine;

namespace {

constexpr int kRate = Signal::kDefaultRate;

// Sign changes between samples from `from` to `to` seconds.
int ZeroCrossings(const Signal& s, float from = 0.f, float to = 1e9f) {
    // A sample of exactly zero counts as positive, so plain silence has no crossings; the
    // sequencer test below relies on that.
    int n = 0;
    const size_t end = std::min(s.Size(), s.IndexOf(to));
    // Each sample is compared with the one before it, so the walk starts one past `from` and an
    // empty signal is never indexed.
    for (size_t i = s.IndexOf(from) + 1; i < end; ++i)
        if ((s[i - 1] < 0.f) != (s[i] < 0.f)) ++n;
    return n;
}

// The oscillator is captured by reference and stepped once per sample, so its phase runs on
// through the whole signal; the time passed in is ignored.
Signal Tone(Waveform wave, float hz, float seconds) {
    Signal s(seconds);
    Oscillator osc(wave, hz);
    s.Add([&](float) { return osc.Next(); });
    return s;
}

// The last sample that is not silent, in seconds.
float SoundEnd(const Signal& s) {
    // The index is lowered inside the condition because size_t cannot go below zero. The test
    // against exactly 0 works because envelopes end in true zeros; a silent or empty signal gives
    // 0.
    for (size_t i = s.Size(); i-- > 0;)
        if (s[i] != 0.f) return s.TimeOf(i);
    return 0.f;
}

TEST(OscillatorTest, EveryWaveformHasItsPitch) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SCOPED_TRACE(static_cast<int>(w));
        const Signal s = Tone(w, 440.f, 1.f);
        // Two crossings a cycle: 440 Hz for one second gives 880, with 2 to spare for the cycles
        // cut at the ends.
        EXPECT_NEAR(ZeroCrossings(s), 880, 2);
        EXPECT_LE(s.Peak(), 1.1f);
        // At full amplitude the saw and the triangle are the quietest, with an RMS of 1/√3 ≈ 0.58,
        // so 0.5 sits just below them.
        EXPECT_GT(s.Rms(), 0.5f);
    }
}

TEST(OscillatorTest, GlideMovesEvenlyInPitch) {
    Signal s(1.f);
    Oscillator osc(Waveform::Sine, 220.f);
    osc.GlideTo(880.f, 1.f);
    s.Add([&](float) { return osc.Next(); });
    // Two octaves in a second: halfway through, one octave up (440 Hz).
    EXPECT_NEAR(ZeroCrossings(s, 0.45f, 0.55f), 2 * 440 * 0.1, 6);
    // The pitch already rises within this first tenth: from 220 Hz by a factor of 2^0.2 ≈ 1.15, on
    // average about 1.07, which makes some 47 crossings.
    EXPECT_NEAR(ZeroCrossings(s, 0.f, 0.1f), 2 * 220 * 0.1 * 1.07, 6);
    EXPECT_FLOAT_EQ(osc.Frequency(), 880.f);
}

TEST(OscillatorTest, FrequencyScaleBendsOneSampleAtATime) {
    Signal s(1.f);
    Oscillator osc(Waveform::Sine, 440.f);
    s.Add([&](float) { return osc.Next(0.5f); });
    // A scale of 0.5 turns 440 Hz into 220 Hz, hence 440 crossings. The scale holds for that one
    // call and leaves the stored frequency alone.
    EXPECT_NEAR(ZeroCrossings(s), 440, 2);
    EXPECT_FLOAT_EQ(osc.Frequency(), 440.f);
}

TEST(InstrumentTest, NoteHasItsPitchAndItsEnvelopesLength) {
    Instrument sine;
    sine.wave = Waveform::Sine;
    sine.envelope = Adsr{0.01f, 0.05f, 0.8f, 0.2f};
    const Signal note = sine.Render(NoteHz("A4"), 0.5f);
    // The note is held for 0.5 s and the 0.2 s release is added after it, not taken out of it.
    EXPECT_NEAR(note.Seconds(), 0.7f, 1e-3f);
    EXPECT_NEAR(SoundEnd(note), 0.7f, 0.005f);
    EXPECT_NEAR(ZeroCrossings(note, 0.1f, 0.5f), 2 * 440 * 0.4, 2);
    // Sustained at 0.8 × gain, then fading out over the release.
    EXPECT_NEAR(Signal::FromSamples({note.Samples().begin() + note.IndexOf(0.2f),
                                     note.Samples().begin() + note.IndexOf(0.4f)})
                    .Peak(),
                0.8f * sine.gain, 0.01f);
    // At 0.65 s a quarter of the release is left. The fade is squared, so the level is 0.8 × 0.25²
    // = 0.05 before the gain; a straight line would still be at 0.2.
    EXPECT_LT(
        Signal::FromSamples({note.Samples().begin() + note.IndexOf(0.65f), note.Samples().end()}).Peak(),
        0.05f);
}

struct EnvelopeCase {
    float t;
    float level;
};

TEST(EnvelopeTest, AdsrLevels) {
    // Attack, decay, sustain level, release. The attack is linear, the other two slopes are
    // squared: halfway down the decay, at 0.2 s, the level is 0.5 + 0.5 × 0.5² = 0.625, and
    // halfway through the release, at 1.2 s, it is 0.5 × 0.5² = 0.125.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    for (EnvelopeCase c : {EnvelopeCase{0.f, 0.f}, EnvelopeCase{0.05f, 0.5f}, EnvelopeCase{0.1f, 1.f},
                           EnvelopeCase{0.2f, 0.625f}, EnvelopeCase{0.5f, 0.5f}, EnvelopeCase{1.0f, 0.5f},
                           EnvelopeCase{1.2f, 0.125f}, EnvelopeCase{1.4f, 0.f}, EnvelopeCase{3.f, 0.f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(env.At(c.t, 1.f), c.level, 1e-5f);
    }
    EXPECT_FLOAT_EQ(env.Length(1.f), 1.4f);
    // Released during the attack: the release starts from where the attack had got to.
    EXPECT_NEAR(env.At(0.05f, 0.05f), 0.5f, 1e-5f);
    // Let go at 0.05 s with the level at 0.5, so 0.2 s later half of the release is over: 0.5 ×
    // 0.5² = 0.125.
    EXPECT_NEAR(env.At(0.25f, 0.05f), 0.125f, 1e-5f);
}

TEST(EnvelopeTest, ExpDecayFallsToExactSilenceAtItsLength) {
    const ExpDecay d(0.3f);
    EXPECT_NEAR(d.At(0.001f), 0.5f, 1e-3f);  // halfway up the attack
    EXPECT_FLOAT_EQ(d.At(0.002f), 1.f);
    EXPECT_NEAR(ExpDecay(0.3f, 0.f).At(0.1f), std::pow(1e-3f, 1.f / 3.f),
                2e-3f);  // a third of the way down in dB
    // The exponential alone would only get down to a thousandth (-60 dB) at its length, so the
    // last step has to be a cut to exactly 0. SoundEnd could not find the end otherwise.
    EXPECT_GT(d.At(0.299f), 0.f);
    EXPECT_EQ(d.At(0.3f), 0.f);
    Signal s(0.5f);
    Oscillator osc(Waveform::Sine, 1000.f);
    s.Add([&](float t) { return osc.Next() * d.At(t); });
    EXPECT_NEAR(SoundEnd(s), 0.3f, 0.002f);
}

struct FilterCase {
    const char* name;
    std::function<float(float)> make;  // builds a fresh filter and returns its output gain at hz
    float hz;
    float minGain, maxGain;
};

// RMS ratio of a filtered sine to the plain one, after the filter settles.
template <class F>
float GainAt(F filter, float hz) {
    Signal s = Tone(Waveform::Sine, hz, 0.5f);
    // Measured first, because Process overwrites the samples in place.
    const float before = s.Rms();
    s.Process(filter);
    // The first 0.1 s holds the filter's start-up transient, which would distort the ratio.
    Signal tail = Signal::FromSamples({s.Samples().begin() + s.IndexOf(0.1f), s.Samples().end()});
    return tail.Rms() / before;
}

TEST(FilterTest, PassAndStopBands) {
    // The limits follow from the slopes. Ten times past its cutoff a biquad, at 12 dB an octave,
    // leaves about 1/100, while a one-pole twenty times past leaves about 1/20. The resonant case
    // has a Q of 4, which is also its gain at the cutoff.
    const FilterCase cases[] = {
        {"one-pole low pass passes lows", [](float hz) { return GainAt(OnePole::LowPass(500.f), hz); }, 50.f,
         0.95f, 1.01f},
        {"one-pole low pass stops highs", [](float hz) { return GainAt(OnePole::LowPass(500.f), hz); },
         10000.f, 0.f, 0.08f},
        {"one-pole high pass stops lows", [](float hz) { return GainAt(OnePole::HighPass(2000.f), hz); },
         50.f, 0.f, 0.05f},
        {"one-pole high pass passes highs", [](float hz) { return GainAt(OnePole::HighPass(200.f), hz); },
         8000.f, 0.95f, 1.01f},
        {"biquad low pass stops highs", [](float hz) { return GainAt(Biquad::LowPass(500.f), hz); }, 5000.f,
         0.f, 0.02f},
        {"biquad high pass stops lows", [](float hz) { return GainAt(Biquad::HighPass(2000.f), hz); }, 200.f,
         0.f, 0.02f},
        {"band pass passes its centre", [](float hz) { return GainAt(Biquad::BandPass(1000.f, 5.f), hz); },
         1000.f, 0.95f, 1.02f},
        {"band pass stops below", [](float hz) { return GainAt(Biquad::BandPass(1000.f, 5.f), hz); }, 250.f,
         0.f, 0.1f},
        {"band pass stops above", [](float hz) { return GainAt(Biquad::BandPass(1000.f, 5.f), hz); }, 4000.f,
         0.f, 0.1f},
        {"resonant low pass rings at its cutoff",
         [](float hz) { return GainAt(Biquad::LowPass(1000.f, 4.f), hz); }, 1000.f, 3.5f, 4.5f},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float g = c.make(c.hz);
        EXPECT_GE(g, c.minGain);
        EXPECT_LE(g, c.maxGain);
    }
}

TEST(NoiseTest, RepeatableAndColoured) {
    // Two generators share a seed and must agree sample for sample; the third differs only in its
    // seed.
    Noise a(NoiseColor::White, 7), b(NoiseColor::White, 7), c(NoiseColor::White, 8);
    bool same = true, differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next(), y = b.Next(), z = c.Next();
        same = same && x == y;
        differs = differs || x != z;
        ASSERT_GE(x, -1.f);
        ASSERT_LE(x, 1.f);
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
    // Darker colours cross zero far less often: their energy sits low.
    int crossings[3];
    int k = 0;
    for (NoiseColor color : {NoiseColor::White, NoiseColor::Pink, NoiseColor::Brown}) {
        Signal s(1.f);
        Noise n(color);
        s.Add([&](float) { return n.Next(); });
        EXPECT_GT(s.Rms(), 0.05f);
        EXPECT_LE(s.Peak(), 1.f);
        crossings[k++] = ZeroCrossings(s);
    }
    // Independent samples change sign about every second time, so white noise should cross near
    // kRate / 2 times.
    EXPECT_GT(crossings[0], 15000);
    EXPECT_LT(crossings[1], crossings[0] / 2);
    EXPECT_LT(crossings[2], crossings[1] / 2);
}

TEST(SignalTest, MixGainAndLimits) {
    Signal s(1.f);
    // A tenth of a second of ones: placed at 0.95 s it reaches 0.05 s past the end of the
    // one-second signal.
    Signal blip = Signal::FromSamples(std::vector<float>(kRate / 10, 1.f));
    s.Mix(blip, 0.5f, 0.95f);  // cut at the end
    EXPECT_FLOAT_EQ(s[s.IndexOf(0.97f)], 0.5f);
    EXPECT_FLOAT_EQ(s[0], 0.f);
    s.Mix(blip, 0.5f, 0.95f, true);  // wraps round to the start
    // The wrapped mix adds to what the first one left here, 0.5 + 0.5 = 1, while the start has
    // only the wrapped half.
    EXPECT_FLOAT_EQ(s[s.IndexOf(0.97f)], 1.f);
    EXPECT_FLOAT_EQ(s[s.IndexOf(0.02f)], 0.5f);
    EXPECT_FLOAT_EQ(s[s.IndexOf(0.1f)], 0.f);

    Signal loud = Tone(Waveform::Sine, 100.f, 0.1f).Gain(3.f);
    EXPECT_NEAR(loud.Peak(), 3.f, 1e-3f);
    // Saturate works in place, so it gets a copy and `loud` is still at a peak of 3 for the
    // clipping below.
    Signal soft = loud;
    soft.Saturate(2.f);
    EXPECT_LE(soft.Peak(), 1.f + 1e-6f);
    EXPECT_GT(soft.Peak(), 0.99f);
    loud.Clip(0.8f);
    EXPECT_FLOAT_EQ(loud.Peak(), 0.8f);
    loud.Normalize(0.5f);
    EXPECT_FLOAT_EQ(loud.Peak(), 0.5f);
}

TEST(SignalTest, MakeLoopJoinsWithoutAClick) {
    // 441.3 Hz does not fit a whole number of cycles into a second: the raw end jumps.
    Signal s = Tone(Waveform::Sine, 441.3f, 1.f);
    const float step = 2.f * engine::kPi * 441.3f / kRate;  // the largest step inside a sine
    // The last sample stands about 0.3 of a cycle in, near 0.95, while the first is near 0: many
    // times the step between neighbours.
    EXPECT_GT(std::abs(s[0] - s[s.Size() - 1]), 3.f * step);
    s.MakeLoop(0.05f);
    // The overlap is blended into the rest, so the loop is shorter by the length of the fade.
    EXPECT_NEAR(s.Seconds(), 0.95f, 1e-4f);
    EXPECT_LT(std::abs(s[0] - s[s.Size() - 1]), 1.5f * step);
}

TEST(SignalTest, ProcessLoopCarriesTheTailIntoTheStart) {
    Signal s(1.f);
    s[s.Size() - 1] = 1.f;  // one impulse right at the end
    // The impulse sits one sample before the end, so an echo 0.1 s later wraps to one sample
    // before the 0.1 s mark. A single plain pass would lose it beyond the end.
    s.ProcessLoop(Echo(0.1f, 0.5f, 1.f));
    // Its echo lands 0.1 s later, which in a loop is near the start.
    EXPECT_NEAR(s[s.IndexOf(0.1f) - 1], 1.f, 1e-4f);
}

TEST(SignalTest, ToClipKeepsRateAndLength) {
    // A rate other than the default, so a clip that ignored the signal's own rate would fail.
    Signal s(0.2f, 22050);
    s.Add([](float) { return 2.f; });
    AudioClipPtr clip = s.ToClip("loud");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.2f);
    EXPECT_EQ(clip->Name(), "loud");
    EXPECT_EQ(clip->ToInt16()[10], 32767);  // clipped on conversion
    // Integers are divided by 32768, so the lowest value maps to exactly -1. Index 3 is past the
    // last sample and reads as silence.
    AudioClipPtr pcm = AudioClip::FromInt16({0, 16384, -32768}, 8000);
    EXPECT_FLOAT_EQ(pcm->Sample(1), 0.5f);
    EXPECT_FLOAT_EQ(pcm->Sample(2), -1.f);
    EXPECT_FLOAT_EQ(pcm->Sample(3), 0.f);
}

TEST(SignalTest, ToClipOfATemporaryHandsItsSamplesOver) {
    Signal s(0.1f);
    Oscillator tone(Waveform::Saw, 300.f);
    s.Add([&](float) { return tone.Next(); });
    // Kept aside for comparison, since `s` gives up its samples in the move below and is not read
    // afterwards.
    const std::vector<float> samples = s.Samples();
    AudioClipPtr copied = s.ToClip("copy");
    EXPECT_EQ(s.Samples(), samples);  // an lvalue keeps its samples
    AudioClipPtr moved = std::move(s).ToClip("moved");
    EXPECT_EQ(moved->FloatSamples(), samples);
    EXPECT_EQ(copied->FloatSamples(), samples);
    EXPECT_EQ(moved->Name(), "moved");
    EXPECT_EQ(moved->SampleRate(), Signal::kDefaultRate);
}

struct NoteCase {
    const char* name;
    int midi;
    float hz;
};

TEST(NotesTest, NamesNumbersAndFrequencies) {
    // Numbers follow MIDI, with C-1 as 0 and twelve to an octave; letter case does not matter.
    // Names that do not parse give -1 and 0 Hz.
    for (NoteCase c :
         {NoteCase{"A4", 69, 440.f}, NoteCase{"C4", 60, 261.6256f}, NoteCase{"a#4", 70, 466.1638f},
          NoteCase{"Bb4", 70, 466.1638f}, NoteCase{"E2", 40, 82.40689f}, NoteCase{"C-1", 0, 8.175799f},
          NoteCase{"H4", -1, 0.f}, NoteCase{"C", -1, 0.f}, NoteCase{"C4x", -1, 0.f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoteNumber(c.name), c.midi);
        // The tolerance is relative, so for the bad names it is zero and the frequency must be
        // exactly 0.
        EXPECT_NEAR(NoteHz(c.name), c.hz, c.hz * 1e-5f);
    }
    EXPECT_NEAR(Transpose(440.f, 12.f), 880.f, 1e-3f);
    EXPECT_NEAR(Transpose(440.f, -7.f), NoteHz("D4"), 1e-3f);
    // 61 Hz makes 45.75 cycles in 0.75 s and would not join; 46 cycles need 61.33 Hz. The result
    // may be off by at most one cycle per loop, 1.33 Hz.
    const float f = LoopFrequency(61.f, 0.75f);
    EXPECT_NEAR(f * 0.75f, std::round(f * 0.75f), 1e-4f);
    EXPECT_NEAR(f, 61.f, 1.f / 0.75f);
}

TEST(SequencerTest, LinePlacesNotesHoldsAndRests) {
    Sequencer seq(120.f);
    // Half-beat steps from beat 1: "-" lengthens what sounds before it, both notes of a chord
    // included, "." is a rest, and "|" takes no time. Six steps end at beat 4.
    seq.Line("C4 - E4 . | G4+C5 -", 0.5f, 1.f);
    const auto& n = seq.Notes();
    // Stops here on a wrong count, as the loop below would otherwise read past `expected`.
    ASSERT_EQ(n.size(), 4u);
    const struct {
        float beat, beats;
        const char* note;
    } expected[] = {{1.f, 1.f, "C4"}, {2.f, 0.5f, "E4"}, {3.f, 1.f, "G4"}, {3.f, 1.f, "C5"}};
    for (size_t i = 0; i < n.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(n[i].beat, expected[i].beat);
        EXPECT_FLOAT_EQ(n[i].beats, expected[i].beats);
        EXPECT_FLOAT_EQ(n[i].hz, NoteHz(expected[i].note));
    }
    EXPECT_FLOAT_EQ(seq.LengthBeats(), 4.f);
    EXPECT_FLOAT_EQ(seq.LengthSeconds(), 2.f);
    // Quarter-beat steps from beat 0, the space taking none: hits on beats 0, 0.5 and 1, added
    // after the four notes above. An "o" is a hit at half velocity.
    seq.Pattern("x.o. x...", 0.25f, 0.f, 60.f);
    EXPECT_EQ(seq.Notes().size(), 7u);
    EXPECT_FLOAT_EQ(seq.Notes()[5].beat, 0.5f);
    EXPECT_FLOAT_EQ(seq.Notes()[5].velocity, 0.5f);
    EXPECT_FLOAT_EQ(seq.Notes()[6].beat, 1.f);
}

TEST(SequencerTest, RenderedLoopWrapsTheLastTail) {
    Sequencer seq(120.f);
    seq.Line(". . . A4", 1.f).SetLength(4.f);  // 2 s, the note at 1.5 s with a long release
    Instrument lead;
    lead.wave = Waveform::Sine;
    lead.envelope = Adsr{0.01f, 0.05f, 0.8f, 1.f};
    const Signal loop = seq.Render(lead.AsVoice(), true);
    const Signal cut = seq.Render(lead.AsVoice(), false);
    EXPECT_FLOAT_EQ(loop.Seconds(), 2.f);
    // Without wrapping, everything before the note at 1.5 s is pure silence.
    EXPECT_EQ(ZeroCrossings(cut, 0.f, 1.4f), 0);
    // The note is held until 2 s and its release lasts another second, so in the loop the tail
    // sounds over the first second, still at 440 Hz.
    EXPECT_NEAR(ZeroCrossings(loop, 0.1f, 0.3f), 2 * 440 * 0.2, 3);
    EXPECT_NEAR(ZeroCrossings(loop, 1.6f, 1.9f), 2 * 440 * 0.3, 3);
}

}  // namespace
