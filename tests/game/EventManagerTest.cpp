// The event hub: registration, removal, snapshots, and subscribers across scene loads.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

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

// Hit adds 1 and Other adds 100, so a call of the wrong function shows in the total. A delegate
// keeps the counter's address, so the counter must stay alive as long as the event may still be
// raised.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() { calls += 100; }
};

// One row ties an event to its three static functions. As plain function pointers they let a
// single test body run for each event.
struct EventOps {
    E event;
    void (*add)(const engine::Delegate&);
    void (*remove)(const engine::Delegate&);
    void (*raise)();
};

// Every event's own Add, Remove and raise, from the same rows the hub is made of.
const EventOps kEvents[] = {
#define EVENT_OPS(event, Word, Kind, raise) \
    {E::event, EventManager::Add##Word, EventManager::Remove##Word, EventManager::raise},
    GAME_EVENTS(EVENT_OPS)
#undef EVENT_OPS
};
// The test parameter runs from 0 to kEventCount - 1 and is used as an index into the table, so a
// row too few must stop the build rather than read past the end.
static_assert(std::size(kEvents) == EventManager::kEventCount);

class EventManagerTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ResetGlobals(); }
    // The static lists still hold delegates to counters that were local to the test and are gone
    // by now. They have to be emptied before a later test raises the same event.
    void TearDown() override { EventManager::Reset(); }
    const EventOps& Ops() const { return kEvents[static_cast<size_t>(GetParam())]; }
};

TEST_P(EventManagerTest, ARaiseReachesOnlyItsOwnList) {
    std::array<Counter, EventManager::kEventCount> others{};
    // The other events get a counter each while the event under test stays empty, so the first
    // raise covers both an empty list and delivery to a wrong one.
    for (size_t i = 0; i < std::size(kEvents); ++i)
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
    // Removal takes out one matching entry, not all of them: the total goes from 2 to 3 on the
    // next raise. If both entries were gone it would stay at 2.
    Ops().remove(engine::Delegate::Bind<&Counter::Hit>(&c));  // a fresh handler, equal by value
    EXPECT_EQ(EventManager::HandlerCount(Ops().event), 1u);
    Ops().raise();
    EXPECT_EQ(c.calls, 3);
}

TEST_P(EventManagerTest, RemovingAnotherFunctionOrTargetLeavesTheListAlone) {
    Counter c, stranger;
    Ops().add(engine::Delegate::Bind<&Counter::Hit>(&c));
    // A match needs both the function and the target. This call has the right target with the
    // wrong function, the next one the right function with the wrong target.
    Ops().remove(engine::Delegate::Bind<&Counter::Other>(&c));
    Ops().remove(engine::Delegate::Bind<&Counter::Hit>(&stranger));
    EXPECT_EQ(EventManager::HandlerCount(Ops().event), 1u);
    Ops().raise();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(stranger.calls, 0);
}

// The flight recorder hears every raise, even with no subscriber, and writes its name.
TEST_P(EventManagerTest, TheObserverHearsEachRaiseAsItsOwnEvent) {
    std::vector<E> heard;
    // A lambda without captures converts to a plain function pointer, so the vector has to travel
    // through the untyped second argument.
    EventManager::SetRaiseObserver([](E e, void* self) { static_cast<std::vector<E>*>(self)->push_back(e); },
                                   &heard);
    Ops().raise();
    // The observer is taken out before the fatal check below, which could leave the test early and
    // keep a pointer to the destroyed vector in the hub.
    EventManager::SetRaiseObserver(nullptr, nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], Ops().event);
    EXPECT_NE(std::string(EventManager::Name(heard[0])), "");
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, EventManagerTest, ::testing::Range(0, EventManager::kEventCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // gtest needs test names that are unique and not empty, so the event
                             // names have to be both.
                             return std::string(
                                 EventManager::Name(kEvents[static_cast<size_t>(info.param)].event));
                         });

TEST(EventManagerNames, AValueOutsideTheListHasAnEmptyName) {
    // Count lies just past the last event and -1 just before the first. The result is an empty
    // string, not null, so callers can print it without a check.
    EXPECT_STREQ(EventManager::Name(E::Count), "");
    EXPECT_STREQ(EventManager::Name(static_cast<E>(-1)), "");
}

// A handler that subscribes another during a raise: only later raises call the newcomer.
struct SelfAdder {
    Counter late;
    int calls = 0;
    void Hit() {
        ++calls;
        // This changes the list while the hub is going through it, which works only if the raise
        // runs over a copy taken at its start.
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
    // Hit adds late on each call, so the list holds it twice by now. It was called once, because
    // the second raise started when there was one entry.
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
                             // The panel starts hidden, so finding it active at the end proves
                             // that the event arrived.
                             lose.SetActive(false);
                             // The pointer is set anew on each load, so after the loop it refers
                             // to the panel of the third scene.
                             panel = &lose;
                             screens.AddComponent<LoseDialog>()._loseDialog = &lose;
                             screens.AddComponent<FinishDialog>();
                             screens.AddComponent<CongratsCanvas>();
                             screens.AddComponent<BonusPoints>();
                         }});
    // If a destroyed scene left its subscribers behind, the count would be 2 after the second load
    // and 3 after the third.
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
    // Destroying the engine destroys the live scene too, and its components have to take
    // themselves off the lists, which outlive the engine because they are static.
    e.reset();
    for (int i = 0; i < EventManager::kEventCount; ++i)
        EXPECT_EQ(EventManager::HandlerCount(static_cast<E>(i)), 0u);
}

}  // namespace
