// The scene's mixer settings for a car, heard through the recorder: a car far down the
// track is well under one beside the camera, a car on the left is heard on the left, and
// only the running sounds ride the bus that falls silent under the lose card.
#include <gtest/gtest.h>

#include <string>

#include "content/sounds/SoundMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Noise.h"
#include "engine/audio/Signal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/AudioDevice.h"
#include "tests/audio/WavAnalysis.h"
#include "tests/e2e/TempDir.h"

using namespace engine;
using namespace tether::test;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Placement {
    const char* name;
    Vec3 position;  // from a listener at the origin looking along +z
};

// Records one car engine for half a second at each placement; the levels, per channel.
std::vector<std::pair<double, double>> Levels(const std::vector<Placement>& placements) {
    TempDir dir;
    Engine e;
    auto& audio = e.AddSystem(MakeAudioSystem(BackendChoice::Audio::Null));
    std::string error;
    if (!audio.StartRecording(dir.File("car.wav"), error)) return {};
    e.CreateObject("Camera").SetTag("MainCamera");
    GameObject& car = e.CreateObject("Car");
    auto& engineSound = car.AddComponent<AudioSource>();
    content::SoundMix::SetUpCarSource(engineSound, true);
    Signal loop(1.f);
    Noise noise(NoiseColor::Pink, 3);
    loop.Add([&](float) { return 0.2f * noise.Next(); });
    engineSound.SetClip(loop.MakeLoop(0.05f).ToClip());
    engineSound.SetLoop(true);
    engineSound.Play();
    std::vector<size_t> starts;
    for (const Placement& p : placements) {
        car.transform.SetPosition(p.position);
        for (int i = 0; i < 6; ++i) e.Frame(kFrame);
        starts.push_back(static_cast<size_t>(e.GetTime().RealTime() * 44100));
        for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    }
    if (!audio.FinishRecording(error)) return {};
    const Stereo rec = LoadWav(dir.File("car.wav"));
    std::vector<std::pair<double, double>> levels;
    for (size_t s : starts)
        levels.emplace_back(RmsDb(rec.left, s, s + 44100 / 2), RmsDb(rec.right, s, s + 44100 / 2));
    return levels;
}

double Both(const std::pair<double, double>& lr) {
    return 0.5 * (lr.first + lr.second);
}

}  // namespace

TEST(CarSoundMix, AFarCarIsWellUnderANearOne) {
    const auto levels = Levels({{"5 ahead", {0, 0, 5}},
                                {"28 ahead", {0, 0, 28}},
                                {"60 ahead", {0, 0, 60}},
                                {"120 ahead", {0, 0, 120}}});
    if (levels.empty()) GTEST_SKIP() << "no loopback device";
    EXPECT_GT(Both(levels[0]), -60.0);
    EXPECT_GE(Both(levels[0]) - Both(levels[2]), 12.0);
    // The player's own car, where the chase camera has it, is close to full volume ...
    EXPECT_GE(Both(levels[1]), Both(levels[0]) - 4.0);
    // ... and each step away is quieter.
    EXPECT_GT(Both(levels[1]), Both(levels[2]));
    EXPECT_GT(Both(levels[2]), Both(levels[3]));
}

TEST(CarSoundMix, ACarIsHeardOnItsOwnSide) {
    const auto levels = Levels({{"left", {-15, 0, 10}}, {"right", {15, 0, 10}}});
    if (levels.empty()) GTEST_SKIP() << "no loopback device";
    EXPECT_GE(levels[0].first - levels[0].second, 3.0);
    EXPECT_GE(levels[1].second - levels[1].first, 3.0);
}

TEST(CarSoundMix, OnlyTheRunningSoundsRideTheCarBus) {
    Engine e;
    GameObject& car = e.CreateObject("Car");
    struct Case {
        bool running;
        AudioSystem::Bus bus;
    };
    for (Case c : {Case{true, content::SoundMix::kCarBus}, Case{false, AudioSystem::Bus::Master}}) {
        auto& s = car.AddComponent<AudioSource>();
        content::SoundMix::SetUpCarSource(s, c.running);
        EXPECT_TRUE(s.Spatial());
        EXPECT_EQ(s.GetBus(), c.bus);
    }
}
