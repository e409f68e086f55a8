// The event hub's lists live for the whole run while scenes come and go: every scene,
// each time it is entered, leaves them the size they had the first time it was entered.
// Subscribers that forget to leave would otherwise pile up level after level.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/run/Autopilot.h"
#include "content/run/RunDirector.h"
#include "content/scene/GameScenes.h"
#include "engine/runtime/EngineAssembler.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/sdk/SocialSdk.h"

namespace {

using Hub = game::EventManager;
using Counts = std::array<size_t, Hub::kEventCount>;

constexpr int kSettleFrames = 3;   // the new scene's start callbacks and first frames
constexpr int kDwellFrames = 600;  // ten seconds of racing in each visit
constexpr long kMaxFrames = 60L * 60 * 10;
constexpr double kFrame = 1.0 / 60.0;

struct Visit {
    std::string scene;
    Counts counts;
};

/// Records the hub's list sizes a few frames after every scene activation.
class HubWatch : public engine::System {
public:
    void EndFrame(engine::Engine& e) override {
        if (e.Scenes().LoadsCompleted() != _loads) {
            _loads = e.Scenes().LoadsCompleted();
            _scene = e.Scenes().ActiveSceneName();
            _wait = kSettleFrames;
        }
        if (_wait > 0 && --_wait == 0) {
            Counts c{};
            for (int i = 0; i < Hub::kEventCount; ++i)
                c[static_cast<size_t>(i)] = Hub::HandlerCount(static_cast<Hub::Event>(i));
            visits.push_back({_scene, c});
        }
    }
    std::vector<Visit> visits;

private:
    int _loads = 0;
    int _wait = 0;
    std::string _scene;
};

void ResetGlobals() {
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
    game::EventManager::Reset();
    game::SocialSdk::Reset();
}

TEST(HubAcrossScenes, EachSceneLeavesTheHubListsAsItsFirstVisitDid) {
    ResetGlobals();
    content::LevelSet levels;
    std::string error;
    ASSERT_TRUE(content::LoadShippedLevels(levels, error)) << error;

    // Set up as `tether --headless --autoplay --play-levels K` does (the director presses
    // start, continue and restart), with the settings in memory.
    content::RunDirector::Config run;
    run.pressStart = true;
    run.playLevels = 1000;
    engine::EngineAssembler assembler(engine::BackendChoice::Headless(), 1);
    auto& pilot = assembler.AddSource(std::make_unique<content::Autopilot>());
    auto& director = assembler.AddSource(std::make_unique<content::RunDirector>(run));
    auto& watch = assembler.AddObserver(std::make_unique<HubWatch>());
    auto e = assembler.BuildEngine(error);
    ASSERT_TRUE(e) << error;
    content::RegisterGameScenes(*e, levels);
    pilot.SetLevels(levels);
    e->Scenes().Load("Boot");

    // Boot goes on to the saved level by itself; from there each level is raced for a
    // while and left for the next, twice round, as the restart and continue buttons do.
    std::vector<std::string> tour;
    for (int round = 0; round < 2; ++round)
        for (int level = 1; level <= 6; ++level) tour.push_back("Level_" + std::to_string(level));
    size_t visitsSeen = 0;
    long frames = 0;
    auto runUntilNewVisit = [&] {
        for (; watch.visits.size() == visitsSeen && frames < kMaxFrames; ++frames) e->Frame(kFrame);
        visitsSeen = watch.visits.size();
    };
    runUntilNewVisit();  // Boot
    runUntilNewVisit();  // its level
    for (const std::string& scene : tour) {
        for (int i = 0; i < kDwellFrames; ++i, ++frames) e->Frame(kFrame);
        visitsSeen = watch.visits.size();
        ASSERT_TRUE(e->Scenes().Load(scene));
        runUntilNewVisit();
    }
    ASSERT_LT(frames, kMaxFrames) << "the scenes stopped changing; " << director.Summary(*e);

    std::map<std::string, Counts> first;
    int revisits = 0;
    for (size_t v = 0; v < watch.visits.size(); ++v) {
        const Visit& visit = watch.visits[v];
        auto [it, isFirst] = first.emplace(visit.scene, visit.counts);
        if (isFirst) continue;
        ++revisits;
        for (int i = 0; i < Hub::kEventCount; ++i)
            EXPECT_EQ(visit.counts[static_cast<size_t>(i)], it->second[static_cast<size_t>(i)])
                << Hub::Name(static_cast<Hub::Event>(i)) << " in " << visit.scene << ", visit " << v;
    }
    EXPECT_GE(revisits, 6) << watch.visits.size() << " scene visits, " << director.Summary(*e);

    e->Shutdown();
    e.reset();
    for (int i = 0; i < Hub::kEventCount; ++i)
        EXPECT_EQ(Hub::HandlerCount(static_cast<Hub::Event>(i)), 0u)
            << Hub::Name(static_cast<Hub::Event>(i)) << " after shut-down";
    ResetGlobals();
}

}  // namespace
