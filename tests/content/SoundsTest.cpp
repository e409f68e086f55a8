// The game's clips: each has its length and level, the loops join, the one-shots start
// and end in silence, no two sound alike, and each has the character of its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/sounds/GameSounds.h"
#include "content/sounds/Loudness.h"
#include "engine/audio/Biquad.h"
#include "engine/core/Math.h"

using content::GameSounds;
using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

// Composes the clips on the first call and keeps them for the rest of the process, so the tests
// share one set and none of them may change it.
const GameSounds& Sounds() {
    static const GameSounds sounds = content::ComposeGameSounds();
    return sounds;
}

// The pointer to member lets one table row pick its field out of GameSounds. `loops` decides
// whether the clip is checked for a clean join or for silent ends.
struct ClipCase {
    const char* name;
    AudioClipPtr GameSounds::*clip;
    float minSeconds, maxSeconds;
    bool loops;
};

constexpr ClipCase kClips[] = {
    {"engine", &GameSounds::engine, 0.5f, 4.f, true}, {"drift", &GameSounds::drift, 0.5f, 4.f, true},
    {"brake", &GameSounds::brake, 0.6f, 1.f, false},  {"explode", &GameSounds::explode, 1.5f, 2.f, false},
    {"hit", &GameSounds::hit, 0.25f, 0.5f, false},    {"music", &GameSounds::music, 30.f, 90.f, true},
    {"win", &GameSounds::win, 1.5f, 2.5f, false},     {"click", &GameSounds::click, 0.04f, 0.08f, false},
    {"cheer", &GameSounds::cheer, 2.f, 3.5f, false},
};

// The clip must be set, since the pointer is dereferenced without a check.
const AudioClip& ClipOf(const ClipCase& c) {
    return *(Sounds().*c.clip);
}

std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> s(clip.SampleCount());
    for (size_t i = 0; i < s.size(); ++i) s[i] = clip.Sample(i);
    return s;
}

// Root mean square over the half-open range [from, to); an empty range gives 0 instead of dividing
// by zero.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Energy share of each half-octave band from 62.5 Hz to 8 kHz.
constexpr int kBands = 15;
// Two bands make an octave: band 0 is 62.5 Hz, band 2 is 125 Hz and band 14, the last, is 8000 Hz.
float BandHz(int band) {
    return 62.5f * std::exp2(0.5f * static_cast<float>(band));
}

// Runs the whole clip through one band-pass filter per band and sums the squared output. Dividing
// by the total makes the shares add up to 1, so loud and quiet clips can be compared. The clip
// must not be silent, or that total would be 0.
std::vector<double> BandProfile(const AudioClip& clip) {
    const std::vector<float> s = Samples(clip);
    std::vector<double> energy(kBands, 0.0);
    double total = 0.0;
    for (int b = 0; b < kBands; ++b) {
        // The filter carries state from sample to sample, so each band starts with a new one.
        engine::Biquad band = engine::Biquad::BandPass(BandHz(b), 2.87f, clip.SampleRate());
        for (float x : s) {
            const float y = band(x);
            energy[b] += static_cast<double>(y) * y;
        }
        total += energy[b];
    }
    for (double& e : energy) e /= total;
    return energy;
}

// Takes a band by its centre, with both limits included. From 0 to 200 Hz that is the four bands
// at 62.5, 88, 125 and 177 Hz.
double ShareBetween(const std::vector<double>& profile, float lowHz, float highHz) {
    double share = 0.0;
    for (int b = 0; b < kBands; ++b)
        if (BandHz(b) >= lowHz && BandHz(b) <= highHz) share += profile[b];
    return share;
}

TEST(GameSoundsTest, EveryClipHasItsNameLengthAndLevel) {
    ASSERT_EQ(std::size(kClips), content::AllClips(Sounds()).size()) << "a clip without its case below";
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Sounds().*c.clip);
        const AudioClip& clip = ClipOf(c);
        const std::vector<float> s = Samples(clip);
        EXPECT_EQ(clip.Name(), c.name);
        EXPECT_GE(clip.Length(), c.minSeconds);
        EXPECT_LE(clip.Length(), c.maxSeconds);
        EXPECT_GT(Rms(s, 0, s.size()), 0.05);
        float peak = 0.f;
        double sum = 0.0;
        for (float x : s) {
            peak = std::max(peak, std::abs(x));
            sum += x;
        }
        EXPECT_LT(peak, 0.9f);
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.005) << "offset from zero";
    }
}

// One loudness for every clip (the RMS of its loudest 300 ms), no peak above -1 dBFS: the
// sources' volumes alone set the balance of the mix.
TEST(GameSoundsTest, EveryClipHasTheSameLoudnessAndRoomAtTheTop) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = ClipOf(c);
        const engine::Signal s = engine::Signal::FromSamples(Samples(clip), clip.SampleRate());
        EXPECT_NEAR(content::LoudestRmsDb(s), content::kClipLoudnessDb, 0.5);
        EXPECT_LE(20.f * std::log10(s.Peak()), content::kClipCeilingDb);
    }
}

TEST(GameSoundsTest, LevellingMeetsTheTargetWhateverTheCrest) {
    // A quiet sine, a loud one, a spike train far peakier than the ceiling allows at the
    // target: all leave at the target, under the ceiling.
    struct Case {
        const char* name;
        std::function<float(float)> wave;
    };
    const Case cases[] = {
        {"quiet sine", [](float t) { return 0.01f * std::sin(2.f * engine::kPi * 440.f * t); }},
        {"loud sine", [](float t) { return 2.f * std::sin(2.f * engine::kPi * 440.f * t); }},
        {"spikes", [](float t) { return std::fmod(t, 0.05f) < 0.001f ? 1.f : 0.01f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Signal s(1.f);
        s.Add(c.wave);
        content::LevelLoudness(s);
        EXPECT_NEAR(content::LoudestRmsDb(s), content::kClipLoudnessDb, 0.5);
        EXPECT_LT(20.f * std::log10(s.Peak()), content::kClipCeilingDb);
    }
    engine::Signal silence(0.5f);
    content::LevelLoudness(silence);
    EXPECT_EQ(silence.Peak(), 0.f);
}

TEST(GameSoundsTest, LoopsJoinWithoutAClick) {
    for (const ClipCase& c : kClips) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        const std::vector<float> s = Samples(ClipOf(c));
        const size_t n = s.size();
        // The step from the last sample back to the first must look like any other step
        // around it: a click is a step far larger than its neighbours.
        const size_t around = static_cast<size_t>(ClipOf(c).SampleRate() / 100);
        // `around` is 10 ms of samples, 441 at a rate of 44100 Hz. The clip must be longer than
        // that, because the tail reads back to s[n - around - 1].
        double sum = 0.0;
        for (size_t i = 1; i <= around; ++i) {
            const double head = s[i] - s[i - 1], tail = s[n - i] - s[n - i - 1];
            sum += head * head + tail * tail;
        }
        // Each pass added two squared steps, one from the head and one from the tail, hence 2 *
        // around.
        const double stepRms = std::sqrt(sum / static_cast<double>(2 * around));
        // The small constant keeps the limit above zero where the clip is almost flat around the
        // join.
        EXPECT_LT(std::abs(s[0] - s[n - 1]), 4.0 * stepRms + 1e-4);
    }
}

TEST(GameSoundsTest, OneShotsStartAndEndInSilence) {
    for (const ClipCase& c : kClips) {
        if (c.loops) continue;
        SCOPED_TRACE(c.name);
        const std::vector<float> s = Samples(ClipOf(c));
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

TEST(GameSoundsTest, NoTwoClipsSoundAlike) {
    std::vector<std::vector<double>> profiles;
    for (const ClipCase& c : kClips) profiles.push_back(BandProfile(ClipOf(c)));
    for (size_t a = 0; a < profiles.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a clip with itself.
        for (size_t b = a + 1; b < profiles.size(); ++b) {
            double distance = 0.0;  // 0 for the same balance of bands, 2 for no band in common
            for (int k = 0; k < kBands; ++k) distance += std::abs(profiles[a][k] - profiles[b][k]);
            // Energy that sits in a different band counts twice, once where it is missing and once
            // where it appears, so 0.3 means that over 15% of the energy lies elsewhere.
            EXPECT_GT(distance, 0.3) << kClips[a].name << " and " << kClips[b].name;
        }
    }
}

struct BandCase {
    const char* name;
    AudioClipPtr GameSounds::*clip;
    float lowHz, highHz;  // where the strongest half-octave band lies
};

TEST(GameSoundsTest, EachSoundIsLoudestInItsOwnRange) {
    const BandCase cases[] = {
        {"drift screeches", &GameSounds::drift, 1500.f, 3000.f},
        {"brake squeals higher", &GameSounds::brake, 2000.f, 4500.f},
        {"explosion booms", &GameSounds::explode, 40.f, 200.f},
        {"hit clangs", &GameSounds::hit, 300.f, 1200.f},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> profile = BandProfile(*(Sounds().*c.clip));
        const int loudest =
            static_cast<int>(std::max_element(profile.begin(), profile.end()) - profile.begin());
        EXPECT_GE(BandHz(loudest), c.lowHz);
        EXPECT_LE(BandHz(loudest), c.highHz);
    }
}

TEST(GameSoundsTest, EngineFiresAboutSixtyTimesASecondBelowAKilohertz) {
    const AudioClip& clip = *Sounds().engine;
    const std::vector<float> s = Samples(clip);
    // The strongest repetition between 40 and 100 Hz is the firing rate; played at pitch
    // 0.7 to 2.6 it becomes 40 to 160 Hz, a real engine's range.
    const int rate = clip.SampleRate();
    int bestLag = 0;
    // Lower than any sum these samples can give, so the first lag is taken and bestLag cannot stay
    // 0 for the division below.
    double best = -1e9;
    // A lag is a period in samples, so the shortest one stands for the highest rate: at 44100 Hz
    // the search runs from 441 (100 Hz) to 1102 (40 Hz).
    for (int lag = rate / 100; lag <= rate / 40; ++lag) {
        double r = 0.0;
        // Autocorrelation: the sum is largest when the shifted clip lines up with itself. The
        // index wraps because the clip is a loop.
        for (size_t i = 0; i < s.size(); ++i) r += static_cast<double>(s[i]) * s[(i + lag) % s.size()];
        if (r > best) best = r, bestLag = lag;
    }
    // Turns the period back into a rate; a lag of 735 samples at 44100 Hz is 60 Hz.
    const float hz = static_cast<float>(rate) / static_cast<float>(bestLag);
    EXPECT_GE(hz, 55.f);
    EXPECT_LE(hz, 70.f);
    EXPECT_GT(ShareBetween(BandProfile(clip), 0.f, 1000.f), 0.85);
    // ... and yet harmonics reach up past 250 Hz, or it would thin to a hum when pitched down.
    EXPECT_GT(ShareBetween(BandProfile(clip), 250.f, 1000.f), 0.1);
}

TEST(GameSoundsTest, MusicHasBassAndMelody) {
    // No band centre lies between 177 and 250 Hz, so the two ranges share no band and leave none
    // out between them.
    const std::vector<double> profile = BandProfile(*Sounds().music);
    EXPECT_GT(ShareBetween(profile, 0.f, 200.f), 0.2);
    EXPECT_GT(ShareBetween(profile, 250.f, 2000.f), 0.2);
}

TEST(GameSoundsTest, HitRingsDownFast) {
    const std::vector<float> s = Samples(*Sounds().hit);
    const size_t quarter = s.size() / 4;
    // The last quarter must be below a tenth of the first in level, which is a drop of more than
    // 20 dB. It also takes the samples left over by the integer division.
    EXPECT_LT(Rms(s, 3 * quarter, s.size()), 0.1 * Rms(s, 0, quarter));
}

}  // namespace
