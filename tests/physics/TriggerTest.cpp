// Trigger entry and exit: colliders moved by code, bodies driving through static triggers,
// and triggers below a body reporting to the body's object too.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "engine/physics/SphereCollider.h"

using namespace tether::test;

namespace {

struct MovedCase {
    const char* name;
    // Builds the thing the hook is moved into, at the origin.
    std::function<void(PhysicsScene&)> build;
};

class TriggerMovedByCode : public ::testing::TestWithParam<MovedCase> {};

TEST_P(TriggerMovedByCode, EntersOncePerEntry) {
    std::vector<std::string> log;
    PhysicsScene s;
    GetParam().build(s);
    GameObject& target = *s.engine.FindWithTag("Target");
    target.AddComponent<ContactLog>(log);
    // A hook: a trigger without a body, parked away from everything.
    GameObject& hook = s.engine.CreateObject("hook");
    hook.transform.SetPosition(Vec3(-10.f, 0.f, 0.f));
    hook.AddComponent<SphereCollider>().isTrigger = true;
    hook.AddComponent<ContactLog>(log);
    s.Frames(5);
    EXPECT_TRUE(log.empty());

    auto visit = [&] {
        hook.transform.SetPosition(Vec3(0.f, 0.f, 0.2f));
        s.Seconds(0.5);
        hook.transform.SetPosition(Vec3(-10.f, 0.f, 0.f));
        s.Seconds(0.2);
    };
    visit();
    // The side that entered the world first speaks first.
    EXPECT_EQ(log, (std::vector<std::string>{"target:trigger-enter:hook", "hook:trigger-enter:target",
                                             "target:trigger-exit:hook", "hook:trigger-exit:target"}));
    visit();
    EXPECT_EQ(Count(log, "hook:trigger-enter:target"), 2);
    EXPECT_EQ(Count(log, "target:trigger-enter:hook"), 2);
    EXPECT_EQ(Count(log, "target:trigger-exit:hook"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TriggerMovedByCode,
    ::testing::Values(
        MovedCase{"body",
                  [](PhysicsScene& s) {
                      s.BodyBox("target", Vec3(0.f), Vec3(2.f), false).Object().SetTag("Target");
                  }},
        MovedCase{"staticWall",
                  [](PhysicsScene& s) { s.Box("target", Vec3(0.f), Vec3(2.f)).SetTag("Target"); }},
        MovedCase{"staticTrigger",
                  [](PhysicsScene& s) {
                      GameObject& t = s.Box("target", Vec3(0.f), Vec3(2.f));
                      t.GetComponent<BoxCollider>()->isTrigger = true;
                      t.SetTag("Target");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, BodyDrivingThroughAStaticTriggerEntersOnce) {
    std::vector<std::string> log;
    PhysicsScene s;
    GameObject& gate = s.Box("gate", Vec3(0.f), Vec3(1.f, 4.f, 4.f));
    gate.GetComponent<BoxCollider>()->isTrigger = true;
    gate.AddComponent<ContactLog>(log);
    Rigidbody& car = s.BodyBox("car", Vec3(-5.f, 0.f, 0.f), Vec3(1.f), false);
    car.Object().AddComponent<ContactLog>(log);
    car.SetVelocity(Vec3(5.f, 0.f, 0.f));
    s.Seconds(1.0);  // the car is inside the gate
    EXPECT_EQ(log, (std::vector<std::string>{"gate:trigger-enter:car", "car:trigger-enter:gate"}));
    s.Seconds(1.5);  // and out on the far side
    EXPECT_EQ(log, (std::vector<std::string>{"gate:trigger-enter:car", "car:trigger-enter:gate",
                                             "gate:trigger-exit:car", "car:trigger-exit:gate"}));
    EXPECT_NEAR(car.Velocity().x, 5.f, 1e-5f);  // a trigger never pushes
}

TEST(Trigger, SensorBelowABodyReportsToTheBodysObjectToo) {
    std::vector<std::string> log;
    PhysicsScene s;
    GameObject& wall = s.Box("wall", Vec3(0.f, 0.f, 10.f), Vec3(10.f, 2.f, 1.f));
    wall.AddComponent<ContactLog>(log);
    Rigidbody& car = s.BodyBox("car", Vec3(0.f), Vec3(1.f, 1.f, 2.f), false);
    car.Object().AddComponent<ContactLog>(log);
    GameObject& sensor =
        s.Box("sensor", Vec3(0.f, 0.f, 0.5f), Vec3(1.2f, 1.2f, 2.2f), 0, &car.GetTransform());
    sensor.GetComponent<BoxCollider>()->isTrigger = true;
    sensor.AddComponent<ContactLog>(log);
    car.SetVelocity(Vec3(0.f, 0.f, 4.f));
    s.Seconds(1.0);
    EXPECT_TRUE(log.empty());  // the sensor never reports its own body
    s.Seconds(1.5);
    EXPECT_EQ(Count(log, "sensor:trigger-enter:wall"), 1);
    EXPECT_EQ(Count(log, "car:trigger-enter:wall"), 1);
    EXPECT_EQ(Count(log, "wall:trigger-enter:sensor"), 1);
    EXPECT_LT(IndexOf(log, "sensor:trigger-enter:wall"), IndexOf(log, "car:enter:wall"));
    EXPECT_EQ(Count(log, "car:enter:wall"), 1);  // the solid shell met the wall after the sensor
}

}  // namespace
