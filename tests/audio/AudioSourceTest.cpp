// Audio sources keep the same play state on every backend: one-shots end after
// length ÷ pitch of real time, loops go on, Play restarts, voices come and go with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Signal.h"
#include "engine/core/Engine.h"
#include "engine/runtime/AudioDevice.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Every test runs on the null backend and on whatever the default device gives
// (OpenAL where there is a sound card, the silent fallback where there is none).
struct AudioSourceTest : ::testing::TestWithParam<BackendChoice::Audio> {
    Engine e;
    AudioSystem& audio = e.AddSystem(MakeAudioSystem(GetParam()));
    GameObject& o = e.CreateObject("Speaker");
    AudioSource& source = o.AddComponent<AudioSource>();
    AudioClipPtr halfSecond = Signal(0.5f).ToClip("half");

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
};

struct OneShotCase {
    float pitch;
    int lastPlayingFrame;  // the one-shot lasts 0.5 s ÷ pitch at 60 frames a second
};

TEST_P(AudioSourceTest, OneShotStopsAfterLengthOverPitch) {
    for (OneShotCase c :
         {OneShotCase{1.f, 29}, OneShotCase{2.f, 14}, OneShotCase{0.5f, 59}, OneShotCase{1.5f, 19}}) {
        SCOPED_TRACE(c.pitch);
        source.SetClip(halfSecond);
        source.SetPitch(c.pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        Frames(c.lastPlayingFrame);
        EXPECT_TRUE(source.IsPlaying());
        Frames(1);
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_P(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    source.SetClip(halfSecond);
    source.SetLoop(true);
    source.Play();
    Frames(200);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), std::fmod(200.0 / 60.0, 0.5), 1e-4);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, LoopTurnedOffPlaysOutTheCurrentRound) {
    source.SetClip(halfSecond);
    source.SetLoop(true);
    source.Play();
    Frames(36);  // 0.6 s: 0.1 s into the second round
    source.SetLoop(false);
    Frames(23);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheStart) {
    source.SetClip(halfSecond);
    source.Play();
    Frames(20);
    source.Play();
    Frames(20);  // 40 frames in all: past the clip's end had it not restarted
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 20.0 / 60.0, 1e-4);
    Frames(10);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PitchChangeWhilePlayingStretchesOnlyWhatIsLeft) {
    source.SetClip(halfSecond);
    source.Play();
    Frames(15);             // 0.25 s of the clip played at pitch 1
    source.SetPitch(0.5f);  // the other 0.25 s of clip now takes 0.5 s
    Frames(29);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, SoundsRunOnRealTimeWhateverTheTimeScale) {
    e.GetTime().SetTimeScale(0.f);
    source.SetClip(halfSecond);
    source.Play();
    Frames(30);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, SettingsReadBackAndAreClamped) {
    source.SetVolume(0.35f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.35f);
    source.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.f);
    source.SetVolume(-1.f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.f);
    source.SetPitch(-2.f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.f);
    source.SetPitch(0.7f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.7f);
}

TEST_P(AudioSourceTest, NoClipPlaysNothingAndAnotherClipStops) {
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(halfSecond);
    source.Play();
    source.SetClip(Signal(2.f).ToClip());
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(Signal(0.f).ToClip());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());  // an empty clip is over at once
}

TEST_P(AudioSourceTest, DisablingStops) {
    source.SetClip(halfSecond);
    source.SetLoop(true);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, VoicesAreTakenAtFirstPlayAndGivenBackWithTheComponent) {
    EXPECT_EQ(audio.LiveSourceCount(), 0);
    source.SetClip(halfSecond);
    source.SetVolume(0.5f);
    EXPECT_EQ(audio.LiveSourceCount(), 0);
    source.Play();
    EXPECT_EQ(audio.LiveSourceCount(), 1);
    Frames(40);
    source.Play();  // a replay reuses the voice
    EXPECT_EQ(audio.LiveSourceCount(), 1);
    e.Destroy(o);
    Frames(1);
    EXPECT_EQ(audio.LiveSourceCount(), 0);
}

TEST_P(AudioSourceTest, APausedOutputKeepsEverySourcesPlayState) {
    // Sounds keep real time: a one-shot still ends on time while the window is hidden,
    // and a spatial loop goes on where it was.
    source.SetClip(halfSecond);
    source.SetSpatial(true);
    source.Play();
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPaused());
    Frames(29);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    audio.SetPaused(false);
    EXPECT_FALSE(audio.IsPaused());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(BackendChoice::Audio::Null, BackendChoice::Audio::Device),
                         [](const auto& info) {
                             return info.param == BackendChoice::Audio::Null ? std::string("Null")
                                                                             : std::string("Default");
                         });

TEST(AudioSystemTest, NullBackendIsSilentAndNamed) {
    auto made = MakeAudioSystem(BackendChoice::Audio::Null);
    AudioSystem& audio = *made;
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_STREQ(audio.BackendName(), "null");
    audio.SetMasterVolume(3.f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 3.f) << "above 1 the whole mix is amplified";
    audio.SetMasterVolume(40.f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 16.f);
    audio.SetMasterVolume(-1.f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.f);
}

TEST(AudioSystemTest, DefaultDeviceOpensWhereOpenAlHasADriver) {
    // Set by the CTest run that goes through OpenAL Soft's null driver.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "runs with ALSOFT_DRIVERS=null";
    auto made = MakeAudioSystem(BackendChoice::Audio::Device);
    AudioSystem& audio = *made;
    EXPECT_STREQ(audio.BackendName(), "openal");
    EXPECT_FALSE(audio.IsSilent());
}

TEST(AudioSystemTest, SourcesWithoutAnAudioSystemKeepTheirState) {
    Engine e;
    AudioSource& s = e.CreateObject().AddComponent<AudioSource>();
    s.SetClip(Signal(0.1f).ToClip());
    s.Play();
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    EXPECT_TRUE(s.IsPlaying());
    e.Frame(kFrame);
    EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
