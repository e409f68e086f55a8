// The clips composed on worker threads at start-up are the very clips each composer
// gives when called on its own (levelled), and the process composes them only once.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "content/sounds/CarSounds.h"
#include "content/sounds/FinishSounds.h"
#include "content/sounds/GameSounds.h"
#include "content/sounds/Loudness.h"
#include "content/sounds/MenuSounds.h"

using content::GameSounds;
using engine::AudioClipPtr;

namespace {

struct Composer {
    const char* name;
    AudioClipPtr GameSounds::*clip;
    engine::Signal (*compose)();
};

constexpr Composer kComposers[] = {
    {"engine", &GameSounds::engine, content::ComposeEngineLoop},
    {"drift", &GameSounds::drift, content::ComposeDriftLoop},
    {"brake", &GameSounds::brake, content::ComposeBrake},
    {"explode", &GameSounds::explode, content::ComposeExplode},
    {"hit", &GameSounds::hit, content::ComposeHit},
    {"music", &GameSounds::music, content::ComposeMenuMusic},
    {"win", &GameSounds::win, content::ComposeWinJingle},
    {"click", &GameSounds::click, content::ComposeClick},
    {"cheer", &GameSounds::cheer, content::ComposeFinishCheer},
};

TEST(SharedSoundsTest, ThreadsComposeTheSameSamplesAsEachComposerAlone) {
    content::StartComposingGameSounds();
    const GameSounds& shared = content::SharedGameSounds();
    ASSERT_EQ(std::size(kComposers), content::AllClips(shared).size()) << "a clip without its composer below";
    for (const Composer& c : kComposers) {
        SCOPED_TRACE(c.name);
        const AudioClipPtr& clip = shared.*c.clip;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.name);
        engine::Signal alone = c.compose();
        content::LevelLoudness(alone);
        EXPECT_EQ(clip->SampleRate(), alone.SampleRate());
        // Bit for bit: the threads share no state, so nothing may differ.
        EXPECT_TRUE(clip->FloatSamples() == alone.Samples());
    }
}

// Each of a car's clips is the game's clip of the same name: none swapped, none left out.
TEST(SharedSoundsTest, TheCarTakesEachClipByItsOwnName) {
    const GameSounds& game = content::SharedGameSounds();
    const content::CarSounds car = content::CarSoundsOf(game);
    const std::pair<AudioClipPtr, AudioClipPtr> pairs[] = {
        {car.engine, game.engine},   {car.drift, game.drift}, {car.brake, game.brake},
        {car.explode, game.explode}, {car.hit, game.hit},
    };
    for (const auto& [mine, theirs] : pairs) {
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine, theirs) << mine->Name();
    }
}

TEST(SharedSoundsTest, TheProcessComposesOnce) {
    const GameSounds& first = content::SharedGameSounds();
    const AudioClipPtr music = first.music;
    content::StartComposingGameSounds();
    const GameSounds& again = content::SharedGameSounds();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.music, music);
}

}  // namespace
