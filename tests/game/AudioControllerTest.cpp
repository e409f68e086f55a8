// The car's sounds: engine fade and gear shifts, mute and restore, drift fades, the brake
// at the finish, explosion and hit.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGameEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotMovement.h"

using namespace game;
using namespace tether::test;

namespace {

// Builds a car with its sound sources on a headless engine, calls the audio controller directly
// and checks volume, pitch and playing state after each call. Fades advance by a fixed share per
// call, not by elapsed time, so expected values follow from the number of calls. Gear shifts
// depend on a clock that the fixture replaces with its own variable, which tests move by hand. The
// controller must have started before it is used, so a frame runs once the sources and clips are
// assigned.
engine::AudioClipPtr Clip(float seconds, const char* name) {
    return engine::AudioClip::FromFloat(std::vector<float>(static_cast<size_t>(seconds * 8000.f), 0.1f), 8000,
                                        name);
}

class AudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        // The clock reads the member anew on every query, so a test moves time just by changing
        // now.
        e->SetClock(std::make_unique<engine::FunctionClock>([this] { return now; }));
        gm = &AddGameManager(*e);
    }

    /// A car with its five sources; a bot carries a (disabled) bot movement as well.
    AudioController& MakeCar(bool bot) {
        engine::GameObject& car = e->CreateObject(bot ? "bot" : "player");
        // Apart from the name, this component is all that sets a bot's car apart, and the bot's
        // quieter volumes hang on it. Being disabled does not matter for that.
        if (bot) car.AddComponent<BotMovement>().SetEnabled(false);
        // Engine and drift loop and play until stopped; brake, explosion and hit end with their
        // clip, which the test of the finish relies on.
        auto source = [&](bool loop) {
            auto& s = car.AddComponent<engine::AudioSource>();
            s.SetLoop(loop);
            return &s;
        };
        // Adding the component does not start it yet, so the sources and clips can still be filled
        // in before the frame below.
        AudioController& ac = car.AddComponent<AudioController>();
        ac._engine = source(true);
        ac._drift = source(true);
        ac._brake = source(false);
        ac._explode = source(false);
        ac._hit = source(false);
        ac._engineSound = Clip(1.f, "engine");
        ac._driftSound = Clip(1.f, "drift");
        ac._brakeSound = Clip(0.5f, "brake");
        ac._explodeSound = Clip(1.f, "explode");
        ac._hitSound = Clip(0.2f, "hit");
        ac._engine->SetVolume(0.8f);  // whatever the scene left there, start-up silences it
        ac._drift->SetVolume(0.8f);
        e->Frame(kFrame);  // on start
        return ac;
    }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    double now = 100.0;
};

TEST_F(AudioControllerTest, StartGivesEachSourceItsClipAndSilencesTheEngine) {
    AudioController& ac = MakeCar(false);
    EXPECT_EQ(ac._engine->Clip(), ac._engineSound);
    EXPECT_EQ(ac._drift->Clip(), ac._driftSound);
    EXPECT_EQ(ac._brake->Clip(), ac._brakeSound);
    EXPECT_EQ(ac._explode->Clip(), ac._explodeSound);
    EXPECT_EQ(ac._hit->Clip(), ac._hitSound);
    EXPECT_EQ(ac._engine->Volume(), 0.f);
    EXPECT_EQ(ac._drift->Volume(), 0.f);
    // Silent here means not playing at all; the engine source runs only from the first PlayEngine.
    EXPECT_FALSE(ac._engine->IsPlaying());
}

// target is the volume the engine fades toward, for a bot half that of the player.
struct EngineCase {
    bool bot;
    float target;
};
class EngineFadeTest : public AudioControllerTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineFadeTest, TheEngineStartsSilentAtLowPitchAndFadesSevenPercentACall) {
    AudioController& ac = MakeCar(GetParam().bot);
    // The first call only starts the source, at volume 0 and pitch 0.7; fading begins with the
    // second.
    ac.PlayEngine();
    EXPECT_TRUE(ac._engine->IsPlaying());
    EXPECT_EQ(ac._engine->Volume(), 0.f);
    EXPECT_FLOAT_EQ(ac._engine->Pitch(), 0.7f);
    float expected = 0.f, pitch = 0.7f;
    for (int call = 0; call < 5; ++call) {
        ac.PlayEngine();
        // Each call closes 7 % of the gap in volume and 1 % of the gap in pitch up to 1.5. For the
        // player the volume goes 0.007, then 0.01351; the pitch goes 0.708 first.
        expected += (GetParam().target - expected) * 0.07f;
        pitch += (1.5f - pitch) * 0.01f;
        EXPECT_NEAR(ac._engine->Volume(), expected, 1e-6f) << "call " << call;
        EXPECT_NEAR(ac._engine->Pitch(), pitch, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerAndBot, EngineFadeTest,
                         ::testing::Values(EngineCase{false, 0.1f}, EngineCase{true, 0.05f}));

TEST_F(AudioControllerTest, TwoMutesAndOnePlayGiveBackTheVolumeFromBeforeTheFirstMute) {
    AudioController& ac = MakeCar(false);
    // The first call starts the engine and the other nineteen raise the volume, so there is
    // something to save.
    for (int i = 0; i < 20; ++i) ac.PlayEngine();
    const float before = ac._engine->Volume();
    const float pitch = ac._engine->Pitch();
    ASSERT_GT(before, 0.f);
    ac.StopEngine();
    // The second mute finds the volume at 0 already and must not save that over the real value.
    ac.StopEngine();
    EXPECT_EQ(ac._engine->Volume(), 0.f);
    EXPECT_TRUE(ac._engine->IsPlaying());  // muted, not stopped
    EXPECT_EQ(ac._engine->Pitch(), pitch);
    ac.PlayEngine();
    // The call that restores takes no fade step, so the volume is exactly the old one.
    EXPECT_EQ(ac._engine->Volume(), before);
    // Back to 0, which means that no volume is waiting to be restored.
    EXPECT_EQ(ac._saveEngineVolume, 0.f);
}

TEST_F(AudioControllerTest, GearShiftsFollowTheWallClock) {
    AudioController& ac = MakeCar(false);
    // A shift drops the pitch to the middle between 0.7 and the upper border, then raises the
    // border by a fifth: (0.7 + 1.5) / 2 = 1.1 and 1.5 * 1.2 = 1.8, next (0.7 + 1.8) / 2 = 1.25
    // and 2.16. The border stays at 2.592, so the pitch after a shift settles at 1.646, while the
    // wait keeps growing by a fifth each time.
    const struct {
        double stretch;
        float pitch, upper;
    } shifts[] = {{2.0, 1.1f, 1.8f},
                  {2.4, 1.25f, 2.16f},
                  {2.88, 1.43f, 2.592f},
                  {3.456, 1.646f, 2.592f},
                  {4.1472, 1.646f, 2.592f}};
    ac.PlayEngine();  // the engine starts now
    double last = now;
    for (const auto& s : shifts) {
        // Just before and just after the due time, so the shift is pinned to within 0.02 s.
        now = last + s.stretch - 0.01;
        const float climbing = ac._engine->Pitch();
        ac.PlayEngine();  // not due yet: the pitch climbs 1 % of the gap
        EXPECT_NEAR(ac._engine->Pitch(), climbing + (ac._pitchBorders.upper - climbing) * 0.01f, 1e-5f);
        const float upperBefore = ac._pitchBorders.upper;
        now = last + s.stretch + 0.01;
        ac.PlayEngine();
        EXPECT_NEAR(ac._engine->Pitch(), s.pitch, 1e-3f) << "stretch " << s.stretch;
        EXPECT_NEAR(ac._pitchBorders.upper, s.upper, 1e-3f);
        EXPECT_GE(ac._pitchBorders.upper, upperBefore);
        EXPECT_NEAR(ac._changeEnginePitchTime, s.stretch * 1.2, 1e-3);
        // The next stretch counts from the call that shifted, not from the moment it was due, so
        // the 0.01 s does not add up.
        last = now;
    }
}

TEST_F(AudioControllerTest, GameTimeStandingStillDoesNotStopTheGearShiftTimer) {
    AudioController& ac = MakeCar(false);
    ac.PlayEngine();
    // Game time is frozen, yet 2.5 s on the clock exceed the first stretch of 2 s, so the shift to
    // 1.1 still happens.
    e->GetTime().SetTimeScale(0.f);
    now += 2.5;
    ac.PlayEngine();
    EXPECT_NEAR(ac._engine->Pitch(), 1.1f, 1e-4f);
}

TEST_F(AudioControllerTest, NoShiftOnceThePitchHasReached25) {
    AudioController& ac = MakeCar(false);
    ac.PlayEngine();
    ac._pitchBorders.upper = 2.592f;
    ac._engine->SetPitch(2.55f);
    // Long past the first stretch, so only the high pitch can hold the shift back. A shift would
    // have dropped it to (0.7 + 2.592) / 2 = 1.646.
    now += 10.0;
    ac.PlayEngine();
    EXPECT_GT(ac._engine->Pitch(), 2.55f);  // climbed toward the top, no drop
}

TEST_F(AudioControllerTest, TheBrakePlaysOnceAtTheFinishAtItsOwnVolume) {
    AudioController& ac = MakeCar(false);
    for (int i = 0; i < 10; ++i) ac.PlayEngine();
    gm->isGameFinished = true;
    // Once the game is finished this call stops the engine for good instead of muting it, and sets
    // off the brake.
    ac.StopEngine();
    EXPECT_FALSE(ac._engine->IsPlaying());
    EXPECT_TRUE(ac._brake->IsPlaying());
    EXPECT_FLOAT_EQ(ac._brake->Volume(), 0.15f);
    // The clip is over about halfway through; the calls after that would show a brake that starts
    // again.
    for (int frame = 0; frame < 60; ++frame) {  // one second: the 0.5 s brake ends
        ac.StopEngine();
        e->Frame(kFrame);
    }
    EXPECT_FALSE(ac._brake->IsPlaying());
    EXPECT_FALSE(ac._engine->IsPlaying());
}

TEST_F(AudioControllerTest, ABotPlaysDriftAndBrakeAtHalfVolumeAndExplodesLikeThePlayer) {
    AudioController& ac = MakeCar(true);
    // Each call closes 30 % of the gap, so after 80 calls what is left is far below the tolerance.
    for (int i = 0; i < 80; ++i) ac.PlayDrift();
    EXPECT_NEAR(ac._drift->Volume(), 0.15f, 1e-5f);
    ac.PlayExplode();
    EXPECT_TRUE(ac._explode->IsPlaying());
    EXPECT_FLOAT_EQ(ac._explode->Volume(), 0.5f);
    ac.PlayEngine();
    gm->isGameFinished = true;
    ac.StopEngine();
    // Half of the player's 0.15.
    EXPECT_FLOAT_EQ(ac._brake->Volume(), 0.075f);
}

TEST_F(AudioControllerTest, TheDriftFadesInAndOutByThirtyPercentAndStopsWhenSilent) {
    AudioController& ac = MakeCar(false);
    ac.PlayDrift();
    EXPECT_TRUE(ac._drift->IsPlaying());
    // The first call already fades: 30 % of the way to the player's 0.3 is 0.09. One fade out then
    // leaves 0.09 * 0.7 = 0.063.
    EXPECT_NEAR(ac._drift->Volume(), 0.09f, 1e-6f);
    ac.StopDrift();
    EXPECT_NEAR(ac._drift->Volume(), 0.063f, 1e-6f);
    int calls = 1;
    // Multiplying by 0.7 would still leave about 8e-8 after 39 calls, so the fade needs a cut-off
    // to reach 0 and stop. The limit of 1000 only keeps the loop finite.
    while (ac._drift->IsPlaying() && calls < 1000) {
        ac.StopDrift();
        ++calls;
    }
    EXPECT_FALSE(ac._drift->IsPlaying());
    EXPECT_EQ(ac._drift->Volume(), 0.f);
    EXPECT_LT(calls, 40);  // well under a second of physics steps
}

TEST_F(AudioControllerTest, ForceStopThenStopDriftStopsTheSourceOnThatCall) {
    AudioController& ac = MakeCar(false);
    for (int i = 0; i < 5; ++i) ac.PlayDrift();
    // Sets the volume to 0 but leaves the source playing; the following StopDrift is what ends it.
    ac.ForceStopDrift();
    EXPECT_EQ(ac._drift->Volume(), 0.f);
    EXPECT_TRUE(ac._drift->IsPlaying());
    ac.StopDrift();
    EXPECT_FALSE(ac._drift->IsPlaying());
}

TEST_F(AudioControllerTest, EachFrameAfterTheFinishFadesTheDriftAndStopsTheEngine) {
    AudioController& ac = MakeCar(false);
    ac.PlayEngine();
    for (int i = 0; i < 10; ++i) ac.PlayDrift();
    const float drift = ac._drift->Volume();
    gm->isGameFinished = true;
    // No stop method is called by the test: the controller does both in its own frame callback,
    // with one fade step of 0.7 for the drift.
    e->Frame(kFrame);
    EXPECT_NEAR(ac._drift->Volume(), drift * 0.7f, 1e-6f);
    EXPECT_FALSE(ac._engine->IsPlaying());
    EXPECT_TRUE(ac._brake->IsPlaying());
}

TEST_F(AudioControllerTest, TheSoundSwitchDoesNotSilenceTheCar) {
    // Switched off before the car exists, so the controller's start sees it too.
    gm->isSound = false;
    AudioController& ac = MakeCar(false);
    ac.PlayEngine();
    ac.PlayDrift();
    ac.PlayExplode();
    ac.PlayHit();
    EXPECT_TRUE(ac._engine->IsPlaying());
    EXPECT_TRUE(ac._drift->IsPlaying());
    EXPECT_TRUE(ac._explode->IsPlaying());
    EXPECT_TRUE(ac._hit->IsPlaying());
}

TEST_F(AudioControllerTest, WithoutAHitClipTheHitSourceKeepsItsOwn) {
    engine::GameObject& car = e->CreateObject("player");
    auto& hit = car.AddComponent<engine::AudioSource>();
    const auto own = Clip(0.2f, "scene hit");
    hit.SetClip(own);
    AudioController& ac = car.AddComponent<AudioController>();
    // Only the hit source is assigned. The other sources and all clips stay as they were, and
    // start has to cope with that.
    ac._hit = &hit;
    e->Frame(kFrame);
    EXPECT_EQ(hit.Clip(), own);
    ac.PlayHit();
    EXPECT_TRUE(hit.IsPlaying());
}

}  // namespace
