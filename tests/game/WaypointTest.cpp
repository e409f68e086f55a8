// The progress bar: the measurement along the waypoint chain, counting, and the chains
// that give too few waypoints or none.
#include <gtest/gtest.h>

#include <vector>

#include "BotTrackScene.h"
#include "engine/ui/Slider.h"
#include "game/car/CarMovement.h"
#include "game/track/WayPointSystem.h"
#include "game/track/Waypoint.h"

using namespace game;
using namespace tether::test;

namespace {

// Bar and player are plain tagged objects that exist before any system is added. Tests that run
// several cases call `SetUp` again for each one, which replaces the engine and refreshes these
// pointers.
class WaypointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        engine::GameObject& barObject = e->CreateObject("ProgressBar");
        barObject.SetTag(Constants::Tags::PROGRESS_BAR);
        bar = &barObject.AddComponent<engine::Slider>();
        player = &e->CreateObject("Player");
        player->SetTag(Constants::Tags::PLAYER);
    }

    // The component is added to a dormant object and woken only after `_waypoints` is filled, so
    // it never starts with a half-built chain. Order in `points` is the order of the chain. The
    // returned reference belongs to the engine and dies with it.
    WayPointSystem& AddSystem(const std::vector<engine::Vec3>& points) {
        engine::GameObject& o = Dormant(*e, "WayPointSystem");
        WayPointSystem& w = o.AddComponent<WayPointSystem>();
        for (const engine::Vec3& p : points) {
            engine::GameObject& marker = e->CreateObject("Waypoint");
            marker.transform.SetPosition(p);
            w._waypoints.emplace_back(&marker);
        }
        Wake(o);
        return w;
    }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    engine::Slider* bar = nullptr;
    engine::GameObject* player = nullptr;
};

// The player stands 10 units along a chain of 30. Each frame the bar covers a tenth of what is
// left: 0 + 1 = 1, then 1 + 0.9 = 1.9, then 1.9 + 0.81 = 2.71, then 2.71 + 0.729 = 3.439.
// `_currentProgress` holds the full 10 meanwhile, as only the bar is smoothed.
TEST_F(WaypointTest, BarGlidesTowardTheProgressTenPercentAFrame) {
    player->transform.SetPosition(engine::Vec3(0.f, 0.f, 10.f));
    WayPointSystem& w = AddSystem({engine::Vec3(0.f), engine::Vec3(0.f, 0.f, 30.f)});
    const float expected[] = {1.f, 1.9f, 2.71f, 3.439f};
    for (float value : expected) {
        e->Frame(kFrame);
        EXPECT_NEAR(bar->Value(), value, 1e-4f);
    }
    EXPECT_FLOAT_EQ(w._currentProgress, 10.f);
    EXPECT_FLOAT_EQ(w._distance, 30.f);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 30.f);
}

TEST_F(WaypointTest, ProgressIsMeasuredFromTheLastCountedWaypoint) {
    struct Case {
        int counted;
        engine::Vec3 player;
        float progress;
    };
    // Chain 0 → 30 → 30 + 40 (a corner); the player measured in straight lines from the
    // last counted waypoint, in any direction; more counts than waypoints stay at the last.
    const Case cases[] = {
        {0, {0.f, 0.f, 10.f}, 10.f},  {1, {0.f, 0.f, 25.f}, 35.f},  {1, {6.f, 0.f, 30.f}, 36.f},
        {2, {40.f, 0.f, 30.f}, 70.f}, {3, {40.f, 0.f, 40.f}, 80.f}, {9, {40.f, 0.f, 40.f}, 80.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        SetUp();
        player->transform.SetPosition(c.player);
        WayPointSystem& w =
            AddSystem({engine::Vec3(0.f), engine::Vec3(0.f, 0.f, 30.f), engine::Vec3(40.f, 0.f, 30.f)});
        e->Frame(kFrame);
        for (int i = 0; i < c.counted; ++i) EventManager::OnIncrementWaypointIndex();
        e->Frame(kFrame);
        // The raw count is kept as it is, even at 9 with three waypoints. Only the lookup of the
        // waypoint stops at the last one.
        EXPECT_EQ(w._startWaypointIndex, c.counted);
        EXPECT_NEAR(w._currentProgress, c.progress, 1e-4f);
    }
}

// Trigger entries are passed to `OnTriggerEnter` by hand, so the result does not depend on the
// physics step. The repeated entry must not count again once `isReached` is set, and the tag alone
// is not enough without a `Waypoint` component.
TEST_F(WaypointTest, PlayerCountsEachWaypointTriggerOnce) {
    WayPointSystem& w =
        AddSystem({engine::Vec3(0.f), engine::Vec3(0.f, 0.f, 30.f), engine::Vec3(0.f, 0.f, 60.f)});
    engine::GameObject& car = Dormant(*e, "PlayerCar");
    car.SetTag(Constants::Tags::PLAYER);
    CarMovement& movement = car.AddComponent<CarMovement>();
    Wake(car);
    engine::GameObject& trigger = AddBox(*e, Constants::Tags::WAYPOINT, engine::Vec3(0.f, 0.f, 30.f),
                                         engine::Vec3(10.f, 4.f, 1.f), 0, true);
    Waypoint& waypoint = trigger.AddComponent<Waypoint>();
    engine::GameObject& bare = AddBox(*e, Constants::Tags::WAYPOINT, engine::Vec3(0.f, 0.f, 45.f),
                                      engine::Vec3(10.f, 4.f, 1.f), 0, true);
    e->Frame(kFrame);

    auto& collider = *trigger.GetComponent<engine::BoxCollider>();
    movement.OnTriggerEnter(collider);
    movement.OnTriggerEnter(collider);
    movement.OnTriggerEnter(*bare.GetComponent<engine::BoxCollider>());  // no Waypoint: never counted
    EXPECT_TRUE(waypoint.isReached);
    EXPECT_EQ(w._startWaypointIndex, 1);
}

TEST_F(WaypointTest, ChainOfOneHasLengthZeroAndAnEmptyChainShowsNothing) {
    for (size_t n : {size_t{1}, size_t{0}}) {
        SCOPED_TRACE(n);
        SetUp();
        bar->SetValue(0.5f);
        player->transform.SetPosition(engine::Vec3(0.f, 0.f, 10.f));
        std::vector<engine::Vec3> points(n, engine::Vec3(0.f));
        WayPointSystem& w = AddSystem(points);
        for (int i = 0; i < 3; ++i) e->Frame(kFrame);
        // A count raised on a chain with nothing to advance to must be harmless, including when
        // there is no waypoint at all.
        EventManager::OnIncrementWaypointIndex();
        e->Frame(kFrame);
        EXPECT_FLOAT_EQ(w._distance, 0.f);
        EXPECT_FLOAT_EQ(bar->MaxValue(), 0.f);
        EXPECT_FLOAT_EQ(bar->Value(), 0.f);
        // With one waypoint the player is still 10 units away from it, so zero progress is
        // required only of the empty chain.
        if (n == 0) {
            EXPECT_FLOAT_EQ(w._currentProgress, 0.f);
        }
    }
}

// `EventManager` is static and outlives the component, so a handler left behind would call into a
// destroyed object. The count is read after a frame, once the destruction has been carried out.
TEST_F(WaypointTest, HandlerGoesWithTheComponent) {
    WayPointSystem& w = AddSystem({engine::Vec3(0.f), engine::Vec3(0.f, 0.f, 30.f)});
    e->Frame(kFrame);
    EXPECT_EQ(EventManager::HandlerCount(EventManager::Event::incrementWaypointIndex), 1u);
    e->Destroy(w.Object());
    e->Frame(kFrame);
    EXPECT_EQ(EventManager::HandlerCount(EventManager::Event::incrementWaypointIndex), 0u);
}

}  // namespace
