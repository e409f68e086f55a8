// The real mix, rendered on OpenAL Soft's loopback device and read back from the
// recording: spatial sources are panned to their side and fade with distance as the
// clamped inverse-distance law says, other sources sit in the middle at full volume, a
// paused output records silence, and the same calls give the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Noise.h"
#include "engine/audio/Signal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/AudioDevice.h"
#include "tests/audio/WavAnalysis.h"

using namespace engine;
using namespace tether::test;

namespace {

constexpr double kFrame = 1.0 / 60.0;

AudioClipPtr NoiseLoop() {
    Signal s(1.f);
    Noise noise(NoiseColor::Pink, 5);
    s.Add([&](float) { return 0.25f * noise.Next(); });
    return s.MakeLoop(0.05f).ToClip("noise");
}

std::string TempWav(const std::string& name) {
    return ::testing::TempDir() + "/tether_" + name + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
}

// A listener at the origin looking along +z (the main camera) and one looping source.
struct LoopbackMix : ::testing::Test {
    Engine e;
    AudioSystem& audio = e.AddSystem(MakeAudioSystem(BackendChoice::Audio::Null));
    GameObject& listener = e.CreateObject("Camera");
    GameObject& speaker = e.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    std::string path = TempWav("mix");

    void SetUp() override {
        listener.SetTag("MainCamera");
        std::string error;
        if (!audio.StartRecording(path, error)) GTEST_SKIP() << error;
        source.SetClip(NoiseLoop());
        source.SetLoop(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    Stereo Finish() {
        std::string error;
        EXPECT_TRUE(audio.FinishRecording(error)) << error;
        return LoadWav(path);
    }
};

struct SideCase {
    const char* name;
    float x;  // the lane the source passes in: negative is the listener's left
    bool louderOnLeft;
};

TEST_F(LoopbackMix, APassingSourceIsLouderOnItsOwnSide) {
    // Past the left at x = -6, then past the right at x = +6, each over two seconds from
    // 40 units ahead to 40 behind.
    constexpr SideCase kCases[] = {{"left", -6.f, true}, {"right", 6.f, false}};
    source.SetSpatial(true, AudioDistances{5.f, 1.f, 250.f});
    source.Play();
    std::vector<std::pair<size_t, size_t>> passes;
    for (const SideCase& c : kCases) {
        for (int f = 0; f < 120; ++f) {
            const float z = 40.f - 80.f * static_cast<float>(f) / 119.f;
            speaker.transform.SetPosition({c.x, 0.f, z});
            if (f == 45) passes.emplace_back(static_cast<size_t>(e.GetTime().RealTime() * 44100), 0);
            if (f == 75) passes.back().second = static_cast<size_t>(e.GetTime().RealTime() * 44100);
            Frames(1);
        }
    }
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    EXPECT_EQ(rec.rate, 44100);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        const auto [from, to] = passes[i];
        const double left = RmsDb(rec.left, from, to), right = RmsDb(rec.right, from, to);
        EXPECT_GT(left, -60.0) << "the source is heard";
        if (kCases[i].louderOnLeft)
            EXPECT_GE(left - right, 3.0);
        else
            EXPECT_GE(right - left, 3.0);
    }
}

TEST_F(LoopbackMix, LevelFollowsClampedInverseDistance) {
    // Straight ahead, half a second at each distance; the gain is measured against the
    // source at its reference distance of 5: 5 / (5 + (d - 5)) beyond it, 1 within it.
    struct Case {
        float distance;
        double expectedDb;
    };
    const Case cases[] = {{5.f, 0.0},     {2.f, 0.0},     {10.f, -6.02},
                          {20.f, -12.04}, {60.f, -21.58}, {400.f, -33.98}};
    source.SetSpatial(true, AudioDistances{5.f, 1.f, 250.f});  // held at 250 beyond it
    source.Play();
    std::vector<size_t> starts;
    for (const Case& c : cases) {
        speaker.transform.SetPosition({0.f, 0.f, c.distance});
        Frames(6);  // the new gain settles
        starts.push_back(static_cast<size_t>(e.GetTime().RealTime() * 44100));
        Frames(30);
    }
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    const size_t window = 44100 * 24 / 60;
    const double reference = RmsDb(rec, starts[0], starts[0] + window);
    EXPECT_GT(reference, -40.0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].distance);
        const double db = RmsDb(rec, starts[i], starts[i] + window) - reference;
        const double expected =
            cases[i].distance > 250.f ? 20.0 * std::log10(5.0 / 250.0) : cases[i].expectedDb;
        EXPECT_NEAR(db, expected, 1.0);
        // Straight ahead is the middle.
        EXPECT_NEAR(RmsDb(rec.left, starts[i], starts[i] + window),
                    RmsDb(rec.right, starts[i], starts[i] + window), 0.5);
    }
}

TEST_F(LoopbackMix, ASourceThatIsNotSpatialIsHeardInTheMiddleWhereverItStands) {
    source.Play();
    Frames(6);
    const size_t near = static_cast<size_t>(e.GetTime().RealTime() * 44100);
    Frames(30);
    speaker.transform.SetPosition({-80.f, 0.f, 5.f});
    Frames(6);
    const size_t far = static_cast<size_t>(e.GetTime().RealTime() * 44100);
    Frames(30);
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    const size_t window = 44100 / 2;
    EXPECT_NEAR(RmsDb(rec, near, near + window), RmsDb(rec, far, far + window), 0.3);
    EXPECT_NEAR(RmsDb(rec.left, far, far + window), RmsDb(rec.right, far, far + window), 0.3);
    EXPECT_GT(Correlation(rec, far, far + window), 0.999);
}

TEST_F(LoopbackMix, APausedOutputRecordsSilenceAndPicksUpAgain) {
    source.Play();
    Frames(30);
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPaused());
    Frames(30);
    audio.SetPaused(false);
    Frames(30);
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    ASSERT_EQ(rec.Frames(), 44100u * 3 / 2);
    const size_t third = rec.Frames() / 3;
    EXPECT_GT(RmsDb(rec, 0, third), -40.0);
    EXPECT_LT(RmsDb(rec, third + 10, 2 * third), -90.0);
    EXPECT_GT(RmsDb(rec, 2 * third + 2000, rec.Frames()), -40.0);
}

TEST_F(LoopbackMix, BusGainScalesItsSources) {
    source.SetBus(AudioSystem::Bus::Secondary);
    source.Play();
    Frames(30);
    audio.SetBusGain(AudioSystem::Bus::Secondary, 0.1f);
    Frames(30);
    audio.SetBusGain(AudioSystem::Bus::Secondary, 0.f);
    Frames(30);
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    const size_t third = rec.Frames() / 3;
    const double full = RmsDb(rec, 2000, third);
    EXPECT_NEAR(RmsDb(rec, third + 2000, 2 * third) - full, -20.0, 1.0);
    EXPECT_LT(RmsDb(rec, 2 * third + 2000, rec.Frames()), -90.0);
}

TEST_F(LoopbackMix, APileUpOfLoudSourcesIsHeldUnderFullScale) {
    // Eight sources at full volume, each peaking near full scale: summed plainly a quarter
    // of the samples would clip; the soft limiter on the master mix holds them under it,
    // all but the odd sample where a burst outruns its attack.
    Signal loud(1.f);
    Noise noise(NoiseColor::White, 9);
    loud.Add([&](float) { return 0.9f * noise.Next(); });
    const AudioClipPtr clip = loud.ToClip("loud");
    std::vector<AudioSource*> pile;
    for (int i = 0; i < 8; ++i) {
        auto& s = e.CreateObject("Loud").AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        s.Play();
        pile.push_back(&s);
    }
    Frames(60);
    const Stereo rec = Finish();
    ASSERT_EQ(rec.error, "");
    EXPECT_GT(RmsDb(rec, 0, rec.Frames()), -12.0) << "the pile is loud";
    EXPECT_LT(rec.clipped, rec.Frames() / 1000);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LoopbackRecording, TheSameCallsGiveTheSameBytes) {
    std::string files[2];
    for (int run = 0; run < 2; ++run) {
        Engine e;
        auto& audio = e.AddSystem(MakeAudioSystem(BackendChoice::Audio::Null));
        files[run] = TempWav("run" + std::to_string(run));
        std::string error;
        if (!audio.StartRecording(files[run], error)) GTEST_SKIP() << error;
        e.CreateObject("Camera").SetTag("MainCamera");
        GameObject& o = e.CreateObject("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.SetClip(NoiseLoop());
        s.SetLoop(true);
        s.SetSpatial(true);
        s.Play();
        for (int f = 0; f < 90; ++f) {
            o.transform.SetPosition({std::sin(0.1f * static_cast<float>(f)) * 30.f, 0.f, 10.f});
            s.SetPitch(1.f + 0.01f * static_cast<float>(f % 10));
            e.Frame(kFrame);
        }
        ASSERT_TRUE(audio.FinishRecording(error)) << error;
    }
    const std::string a = Bytes(files[0]);
    EXPECT_EQ(a.size(), 44u + 4u * 44100u * 90u / 60u);
    EXPECT_TRUE(a == Bytes(files[1]));
}

TEST(LoopbackRecording, AFileThatCannotBeWrittenIsRefusedAtOnce) {
    auto made = MakeAudioSystem(BackendChoice::Audio::Null);
    AudioSystem& audio = *made;
    std::string error;
    EXPECT_FALSE(audio.StartRecording("/nonexistent-dir/x.wav", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
    EXPECT_FALSE(audio.IsRecording());
}

TEST(LoopbackRecording, AWriteThatFailsIsReportedAtTheEnd) {
    Engine e;
    auto& audio = e.AddSystem(MakeAudioSystem(BackendChoice::Audio::Null));
    std::string error;
    if (!audio.StartRecording("/dev/full", error)) {
        // A system where even the header's first write fails at once reports it there.
        EXPECT_NE(error, "");
        return;
    }
    for (int f = 0; f < 120; ++f) e.Frame(kFrame);
    EXPECT_FALSE(audio.FinishRecording(error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
