// Background music, win jingle and click: the music follows the race and the sound switch.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGameEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using namespace game;
using namespace tether::test;

namespace {

// The sample count is the length times the 8000 Hz rate, so `Clip(0.3f)` holds 2400 equal samples.
// The tests look at playback state, time and volume, and the sound itself does not matter.
engine::AudioClipPtr Clip(float seconds) {
    return engine::AudioClip::FromFloat(std::vector<float>(static_cast<size_t>(seconds * 8000.f), 0.1f),
                                        8000);
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Globals are reset before the engine is built, because `SoundManager::Instance` is static and
    // would otherwise carry over from the test before. Sources and clips are assigned by hand
    // after the component is added and before the first frame. Nothing plays until a test calls
    // `ToggleBackMusic`, `PlayClick` or `PlayWin`.
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        engine::GameObject& o = e->CreateObject("SoundManager");
        music = &o.AddComponent<engine::AudioSource>();
        music->SetLoop(true);
        win = &o.AddComponent<engine::AudioSource>();
        click = &o.AddComponent<engine::AudioSource>();
        sm = &o.AddComponent<SoundManager>();
        sm->_musicAudioSource = music;
        sm->_winAudioSource = win;
        sm->_clickSoundSource = click;
        sm->_backMusic = Clip(30.f);
        sm->_winMusic = Clip(2.f);
        sm->_clickSound = Clip(0.3f);
    }
    // Owns the objects and components that the raw pointers below refer to, so those are valid
    // only while this engine lives.
    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    SoundManager* sm = nullptr;
    engine::AudioSource *music = nullptr, *win = nullptr, *click = nullptr;
};

// Outside a race the volume is held at 0.025. In a race each frame multiplies it by 0.8: 0.02,
// 0.016, 0.0128, 0.01024, 0.008192.
TEST_F(SoundManagerTest, TheMusicHoldsOnMenusFadesInTheRaceAndComesBackAfterACrash) {
    sm->ToggleBackMusic();  // the player car's start
    ASSERT_TRUE(music->IsPlaying());
    e->Frame(kFrame);
    EXPECT_FLOAT_EQ(music->Volume(), 0.025f);
    gm->isGamePlaying = true;  // the start button
    float expected = 0.025f;
    for (int frame = 0; frame < 5; ++frame) {
        e->Frame(kFrame);
        expected *= 0.8f;
        EXPECT_NEAR(music->Volume(), expected, 1e-7f);
    }
    EXPECT_TRUE(music->IsPlaying());  // inaudible, still playing
    // The way back is not a fade: a single frame with `isGamePlaying` false must bring the full
    // menu volume.
    gm->isGamePlaying = false;        // a crash or a hint pause
    e->Frame(kFrame);
    EXPECT_FLOAT_EQ(music->Volume(), 0.025f);
}

TEST_F(SoundManagerTest, WithSoundOffTheMusicStopsAndIsLeftAloneButClicksAndTheJingleStillPlay) {
    sm->ToggleBackMusic();
    gm->isSound = false;
    sm->ToggleBackMusic();
    EXPECT_FALSE(music->IsPlaying());
    // 0.3 is a marker that differs from the menu volume and from one fade step (0.24), so a write
    // by the manager during the frame would show.
    music->SetVolume(0.3f);
    e->Frame(kFrame);
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
    sm->PlayClick();
    sm->PlayWin();
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_EQ(click->Clip(), sm->_clickSound);
    EXPECT_TRUE(win->IsPlaying());
    EXPECT_EQ(win->Clip(), sm->_winMusic);
}

TEST_F(SoundManagerTest, TurningSoundOnRestartsStoppedMusicFromTheTopButLeavesPlayingMusicAlone) {
    sm->ToggleBackMusic();
    for (int frame = 0; frame < 30; ++frame) e->Frame(kFrame);
    // The time must be well past zero first, or a restart could not be told from music left alone.
    const float played = music->PlaybackTime();
    ASSERT_GT(played, 0.4f);
    sm->ToggleBackMusic();  // already playing: nothing changes
    EXPECT_NEAR(music->PlaybackTime(), played, 1e-4f);

    gm->isSound = false;
    sm->ToggleBackMusic();
    gm->isSound = true;
    // With no frame between this and the check, the 0.025 below can only come from
    // `ToggleBackMusic` itself.
    music->SetVolume(0.7f);
    sm->ToggleBackMusic();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), sm->_backMusic);
    EXPECT_NEAR(music->PlaybackTime(), 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.025f);
}

// The restart sets 0.025 even though a race is on, and the next frame takes the first fade step,
// 0.025 * 0.8 = 0.02.
TEST_F(SoundManagerTest, SoundTurnedOnDuringARaceStartsAtMenuVolumeThenFades) {
    gm->isSound = false;
    sm->ToggleBackMusic();
    gm->isGamePlaying = true;
    gm->isSound = true;
    sm->ToggleBackMusic();
    EXPECT_FLOAT_EQ(music->Volume(), 0.025f);
    e->Frame(kFrame);
    EXPECT_NEAR(music->Volume(), 0.02f, 1e-7f);
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
    sm->ToggleBackMusic();
    engine::GameObject& second = e->CreateObject("SoundManager 2");
    second.AddComponent<SoundManager>();
    // The duplicate is marked as soon as it is added. The frame then lets the destruction run,
    // which must leave `Instance` pointing at the first manager.
    EXPECT_TRUE(second.IsPendingDestroy());
    e->Frame(kFrame);
    EXPECT_EQ(SoundManager::Instance, sm);
    EXPECT_TRUE(music->IsPlaying());
}

// The manager, its object and its sources have to outlive the scene change, otherwise the click
// would be cut off. The new scene creates only a road, so the surviving manager cannot be one that
// the scene made.
TEST_F(SoundManagerTest, AClickBeforeASceneLoadGoesOnInTheNextScene) {
    e->Scenes().Register("Level_2", {[](engine::Engine& en) { en.CreateObject("road"); }});
    sm->PlayClick();
    ASSERT_TRUE(e->Scenes().Load("Level_2"));
    e->Frame(kFrame);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_2");
    EXPECT_EQ(SoundManager::Instance, sm);
    EXPECT_TRUE(click->IsPlaying());
}

}  // namespace
