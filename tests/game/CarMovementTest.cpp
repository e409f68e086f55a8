// Driving of the player's car: heading snap, speed cap, braking after the finish, the
// hint pause.
#include <cmath>

#include "PlayerCarScene.h"
#include "game/track/ActiveWall.h"
#include "game/track/Waypoint.h"

using namespace tether::test;

namespace {

// The fixture adds nothing of its own, so these tests share the engine, game manager, event log
// and builders that PlayerCarScene provides. Each test builds a car, writes its speed or the game
// flags directly, runs a counted number of frames or physics steps, and reads the car's fields
// back. Loops over several cases destroy their car, clear any game flag they set and run one more
// frame, so that no case starts with the state of the one before.
class CarMovementTest : public PlayerCarScene {};

float YawOf(const engine::Quat& q) {
    return engine::ToEuler(q).y;
}

struct SnapCase {
    float yaw;
    float target;  // yaw of the snapped rotation, in [0, 360)
};

TEST_F(CarMovementTest, HeadingSnapsToTheNearestAxis) {
    // The tie at 45 goes down to 0 while 46 goes up to 90. 359 wraps forward to 0, and 200 picks
    // 180 because it is 20 degrees away against 70 for 270.
    const SnapCase cases[] = {{44.f, 0.f},  {45.f, 0.f},  {46.f, 90.f},
                              {359.f, 0.f}, {90.f, 90.f}, {200.f, 180.f}};
    for (const auto& c : cases) {
        PlayerCar car = MakeCar({.yaw = c.yaw, .rigidbody = false});
        Frames(1);
        // Comparing through DeltaAngle makes 0 and 360 count as the same heading.
        EXPECT_NEAR(engine::DeltaAngle(c.target, YawOf(car.movement->ResetingAngle())), 0.f, 1e-3f)
            << "yaw " << c.yaw;
        engine->Destroy(*car.root);
        Frames(1);
    }
}

TEST_F(CarMovementTest, ForwardStepEasesTheHeadingOnlyWithAPointInReach) {
    struct Case {
        float yaw;
        bool pointInReach;
        float target;  // the axis the heading eases toward
    };
    // The target 360 for a yaw of 359 asks for a turn of +1 degree, not -359. In the last row the
    // target is the car's own yaw, so the expected change is zero.
    const Case cases[] = {{44.f, true, 0.f}, {46.f, true, 90.f}, {359.f, true, 360.f}, {44.f, false, 44.f}};
    for (const auto& c : cases) {
        PlayerCar car = MakeCar({.yaw = c.yaw, .rigidbody = false});
        GameObject* post = nullptr;
        if (c.pointInReach)
            post = &MakePoint(car.root->transform.Position() + Vec3(0.f, 0.f, 20.f))->Object();
        gm->isGamePlaying = true;
        Frames(2);  // the hook finds the point
        // Read after the two frames, because a physics step inside them may already have turned
        // the car.
        const float before = car.root->transform.EulerAngles().y;
        Steps(1);
        const float change = engine::DeltaAngle(before, car.root->transform.EulerAngles().y);
        // Each step closes 4·Δt = 8 % of the gap (a little less, blending rotations).
        const float expected = 0.08f * engine::DeltaAngle(before, c.target);
        // From 44 degrees toward 0 the expected change is -3.52, with a tolerance of about 0.18.
        // When no change is expected, only the fixed 1e-4 remains.
        EXPECT_NEAR(change, expected, 0.05f * std::fabs(expected) + 1e-4f) << "yaw " << c.yaw;
        gm->isGamePlaying = false;
        engine->Destroy(*car.root);
        if (post) engine->Destroy(*post);
        Frames(1);
    }
}

TEST_F(CarMovementTest, SpeedCapKeepsTheDirection) {
    PlayerCar car = MakeCar();
    gm->isGamePlaying = true;
    Frames(1);
    car.movement->_currentSpeed = 17.f;
    // This is (15, 0, 20), well off the car's +z heading. Capped to 17 it should become about
    // (10.2, 0, 13.6); a cap that rebuilt the velocity from the heading would fail the direction
    // check.
    const Vec3 fast = glm::normalize(Vec3(3.f, 0.f, 4.f)) * 25.f;
    car.rb->SetVelocity(fast);
    Steps(1);
    Vec3 v = car.rb->Velocity();
    EXPECT_NEAR(glm::length(v), 17.f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(fast)), 0.999f);
}

TEST_F(CarMovementTest, BrakesAfterTheFinishAndStopsDeadBelowTwo) {
    struct Case {
        float speed;
        float after;
    };
    // One step keeps 96 % of the speed: 10 becomes 9.6 and 2.1 becomes 2.016. 2.05 would become
    // 1.968, so it ends at zero although it started above two: the limit applies to the braked
    // speed.
    const Case cases[] = {{10.f, 9.6f}, {2.1f, 2.016f}, {2.05f, 0.f}, {1.f, 0.f}};
    for (const auto& c : cases) {
        PlayerCar car = MakeCar();
        Frames(1);
        gm->isGameFinished = true;
        car.rb->SetVelocity(Vec3(0.f, 0.f, c.speed));
        Steps(1);
        EXPECT_NEAR(car.rb->Speed(), c.after, 1e-4f) << "from " << c.speed;
        gm->isGameFinished = false;
        engine->Destroy(*car.root);
        Frames(1);
    }
}

TEST_F(CarMovementTest, HintPauseRecordsTheSpeedOnceAndResumesAtFullSpeed) {
    PlayerCar car = MakeCar();
    gm->isGamePlaying = true;
    Frames(1);
    car.rb->SetVelocity(Vec3(0.f, 0.f, 12.f));
    gm->isGamePlaying = false;
    gm->isHintEnable = true;
    Steps(1);
    EXPECT_NEAR(car.movement->_saveVelocity, 12.f, 1e-3f);
    EXPECT_NEAR(car.rb->Speed(), 0.f, 1e-6f);
    car.rb->SetVelocity(Vec3(0.f, 0.f, 5.f));
    Steps(1);  // a second paused step keeps what the first noted
    EXPECT_NEAR(car.movement->_saveVelocity, 12.f, 1e-3f);

    gm->isHintEnable = false;
    gm->isGamePlaying = true;
    car.movement->_currentSpeed = 19.f;
    Steps(1);
    // The car resumes at _currentSpeed, not at the 12 it had before the pause. The noted speed is
    // then cleared, so the next pause can record afresh.
    EXPECT_NEAR(car.rb->Speed(), 19.f, 1e-3f);
    EXPECT_EQ(car.movement->_saveVelocity, 0.f);
}

TEST_F(CarMovementTest, HintPauseAtRestRecordsNothing) {
    PlayerCar car = MakeCar();
    Frames(1);
    // With nothing noted during the pause, the resume gives no jump to driving speed; the car has
    // to pull away by force alone.
    gm->isHintEnable = true;
    Steps(2);
    EXPECT_EQ(car.movement->_saveVelocity, 0.f);
    gm->isHintEnable = false;
    gm->isGamePlaying = true;
    Steps(1);
    // One step of force from rest on a heavy car: far below the driving speed.
    EXPECT_LT(car.rb->Speed(), 1.f);
    EXPECT_GT(car.rb->Speed(), 0.f);
}

// With neither the race nor a hint running, the step also zeroes the velocity, but unlike the hint
// pause it notes no speed.
TEST_F(CarMovementTest, HeldBeforeTheStart) {
    PlayerCar car = MakeCar();
    Frames(1);
    car.rb->SetVelocity(Vec3(0.f, 0.f, 8.f));
    Steps(1);
    EXPECT_EQ(car.rb->Speed(), 0.f);
    EXPECT_EQ(car.movement->_saveVelocity, 0.f);
}

TEST_F(CarMovementTest, TriggersCountWaypointsOnceAndArmActiveWalls) {
    struct Case {
        const char* name;
        bool waypointTag, waypoint, activeWall;
        int counted;  // waypoint events after two entries
        bool wall;    // tagged "Wall" two seconds later
    };
    // Counting needs both the tag and the component, while arming a wall needs only ActiveWall.
    // The last row shows that one zone can do both.
    const Case cases[] = {
        {"waypoint", true, true, false, 1, false},
        {"tag without component", true, false, false, 0, false},
        {"component without tag", false, true, false, 0, false},
        {"active wall", false, false, true, 0, true},
        {"waypoint that arms a wall", true, true, true, 1, true},
    };
    for (const auto& c : cases) {
        PlayerCar car = MakeCar({.rigidbody = false});
        GameObject& zone = engine->CreateObject("Zone");
        if (c.waypointTag) zone.SetTag(game::Constants::Tags::WAYPOINT);
        if (c.waypoint) zone.AddComponent<game::Waypoint>();
        if (c.activeWall) zone.AddComponent<game::ActiveWall>();
        auto& trigger = zone.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        Frames(1);
        events.clear();
        // The callback is called by hand, so the result does not depend on physics contacts. The
        // second entry finds the waypoint already reached and must not raise the event again.
        car.movement->OnTriggerEnter(trigger);
        car.movement->OnTriggerEnter(trigger);
        EXPECT_EQ(Count(EventManager::Event::incrementWaypointIndex), c.counted) << c.name;
        if (c.waypoint) {
            EXPECT_EQ(zone.GetComponent<game::Waypoint>()->isReached, c.waypointTag) << c.name;
        }
        // The checks at 1.9 and 2.1 seconds bracket the two-second delay before the zone becomes a
        // wall.
        RunFor(1.9);
        EXPECT_FALSE(zone.CompareTag(game::Constants::Tags::WALL)) << c.name;
        RunFor(0.2);
        EXPECT_EQ(zone.CompareTag(game::Constants::Tags::WALL), c.wall) << c.name;
        engine->Destroy(*car.root);
        engine->Destroy(zone);
        Frames(1);
    }
}

}  // namespace
