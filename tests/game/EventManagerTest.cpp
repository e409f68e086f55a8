// The event hub: registration, removal, snapshots, and subscribers across scene loads.
#include <gtest/gtest.h>

#include <array>

#include "HeadlessGameEngine.h"
#include "engine/core/GameObject.h"
#include "game/ui/BonusPoints.h"
#include "game/ui/CongratsCanvas.h"
#include "game/ui/FinishDialog.h"
#include "game/ui/LoseDialog.h"

using namespace game;
using namespace tether::test;
using E = EventManager::Event;

namespace {

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() { calls += 100; }
};

struct EventOps {
    E event;
    void (*add)(const engine::Delegate&);
    void (*remove)(const engine::Delegate&);
    void (*raise)();
};

const std::array<EventOps, EventManager::kEventCount> kEvents{{
    {E::earnDriftPoints, EventManager::AddEarnDriftPoints, EventManager::RemoveEarnDriftPoints,
     EventManager::OnEarnPoints},
    {E::updateDriftPointsUI, EventManager::AddUpdateDriftPointsUI, EventManager::RemoveUpdateDriftPointsUI,
     EventManager::OnUpdateDriftPointsUI},
    {E::disableDdriftPointsUI, EventManager::AddDisableDdriftPointsUI,
     EventManager::RemoveDisableDdriftPointsUI, EventManager::OnDisableDriftPointsUI},
    {E::gainSpeed, EventManager::AddGainSpeed, EventManager::RemoveGainSpeed, EventManager::OnGainSpeed},
    {E::ungainSpeed, EventManager::AddUngainSpeed, EventManager::RemoveUngainSpeed,
     EventManager::OnUngainSpeed},
    {E::showFinishDialog, EventManager::AddShowFinishDialog, EventManager::RemoveShowFinishDialog,
     EventManager::OnShowFinishDialog},
    {E::showLoseDialog, EventManager::AddShowLoseDialog, EventManager::RemoveShowLoseDialog,
     EventManager::OnShowLoseDialog},
    {E::showCongrats, EventManager::AddShowCongrats, EventManager::RemoveShowCongrats,
     EventManager::OnShowCongrats},
    {E::showCrackers, EventManager::AddShowCrackers, EventManager::RemoveShowCrackers,
     EventManager::OnShowCrackers},
    {E::incrementWaypointIndex, EventManager::AddIncrementWaypointIndex,
     EventManager::RemoveIncrementWaypointIndex, EventManager::OnIncrementWaypointIndex},
}};

class EventManagerTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { EventManager::Reset(); }
    const EventOps& Ops() const { return kEvents[static_cast<size_t>(GetParam())]; }
};

TEST_P(EventManagerTest, ARaiseReachesOnlyItsOwnList) {
    std::array<Counter, EventManager::kEventCount> others{};
    for (size_t i = 0; i < kEvents.size(); ++i)
        if (static_cast<int>(i) != GetParam())
            kEvents[i].add(engine::Delegate::Bind<&Counter::Hit>(&others[i]));
    Ops().raise();  // its own list is empty
    for (const Counter& c : others) EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(EventManager::HandlerCount(Ops().event), 0u);

    Counter mine;
    Ops().add(engine::Delegate::Bind<&Counter::Hit>(&mine));
    Ops().raise();
    EXPECT_EQ(mine.calls, 1);
    for (const Counter& c : others) EXPECT_EQ(c.calls, 0);
}

TEST_P(EventManagerTest, AddedTwiceRemovedOnceLeavesOneRegistration) {
    Counter c;
    const auto h = engine::Delegate::Bind<&Counter::Hit>(&c);
    Ops().add(h);
    Ops().add(h);
    Ops().raise();
    EXPECT_EQ(c.calls, 2);
    Ops().remove(engine::Delegate::Bind<&Counter::Hit>(&c));  // a fresh handler, equal by value
    EXPECT_EQ(EventManager::HandlerCount(Ops().event), 1u);
    Ops().raise();
    EXPECT_EQ(c.calls, 3);
}

TEST_P(EventManagerTest, RemovingAnotherFunctionOrTargetLeavesTheListAlone) {
    Counter c, stranger;
    Ops().add(engine::Delegate::Bind<&Counter::Hit>(&c));
    Ops().remove(engine::Delegate::Bind<&Counter::Other>(&c));
    Ops().remove(engine::Delegate::Bind<&Counter::Hit>(&stranger));
    EXPECT_EQ(EventManager::HandlerCount(Ops().event), 1u);
    Ops().raise();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(stranger.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(TenEvents, EventManagerTest, ::testing::Range(0, EventManager::kEventCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(
                                 EventManager::Name(kEvents[static_cast<size_t>(info.param)].event));
                         });

// A handler that subscribes another during a raise: only later raises call the newcomer.
struct SelfAdder {
    Counter late;
    int calls = 0;
    void Hit() {
        ++calls;
        EventManager::AddShowCongrats(engine::Delegate::Bind<&Counter::Hit>(&late));
    }
};

TEST(EventManagerSnapshot, AHandlerAddedDuringARaiseIsCalledFromTheNextRaise) {
    ResetGlobals();
    SelfAdder s;
    EventManager::AddShowCongrats(engine::Delegate::Bind<&SelfAdder::Hit>(&s));
    EventManager::OnShowCongrats();
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.late.calls, 0);
    EventManager::OnShowCongrats();
    EXPECT_EQ(s.late.calls, 1);
    EventManager::Reset();
}

TEST(EventManagerScenes, AReloadedSceneLeavesOnlyTheNewSubscribers) {
    ResetGlobals();
    auto e = MakeEngine();
    engine::GameObject* panel = nullptr;
    e->Scenes().Register("Level_1", {[&](engine::Engine& en) {
                             engine::GameObject& screens = en.CreateObject("screens");
                             engine::GameObject& lose = en.CreateObject("lose panel", &screens.transform);
                             lose.SetActive(false);
                             panel = &lose;
                             screens.AddComponent<LoseDialog>()._loseDialog = &lose;
                             screens.AddComponent<FinishDialog>();
                             screens.AddComponent<CongratsCanvas>();
                             screens.AddComponent<BonusPoints>();
                         }});
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(e->Scenes().Load("Level_1"));
        e->Frame(kFrame);  // activates the scene: create callbacks
        e->Frame(kFrame);  // start callbacks
        for (E ev : {E::updateDriftPointsUI, E::disableDdriftPointsUI, E::showFinishDialog, E::showLoseDialog,
                     E::showCongrats, E::showCrackers})
            EXPECT_EQ(EventManager::HandlerCount(ev), 1u) << EventManager::Name(ev) << " after load " << load;
    }
    EventManager::OnShowLoseDialog();  // reaches the live scene's dialog, not a destroyed one
    EXPECT_TRUE(panel->ActiveSelf());
    e.reset();
    for (int i = 0; i < EventManager::kEventCount; ++i)
        EXPECT_EQ(EventManager::HandlerCount(static_cast<E>(i)), 0u);
}

}  // namespace
