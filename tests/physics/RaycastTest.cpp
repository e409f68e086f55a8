// Ray casts: layer masks, origins inside colliders, triggers and the object a hit names.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace tether::test;

namespace {

// One row of the mask table. With useDefault set, the Raycast overload without a mask is called
// and the mask value is ignored.
struct MaskCase {
    const char* name;
    uint32_t mask;
    bool useDefault;
    const char* expected;  // null: no hit
    // Measured to the near face of the box, so it is the box's z minus half its unit size. It is
    // not read when no hit is expected.
    float distance;
};

class RayMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RayMask, HitsTheFirstColliderOnAMaskedLayer) {
    const MaskCase& c = GetParam();
    PhysicsScene s;
    // The three boxes stand in line along the ray, so a layer that is wrongly skipped or wrongly
    // hit changes both the name and the distance of the result.
    s.Box("ignored", Vec3(0.f, 0.f, 5.f), Vec3(1.f), 2);
    s.Box("plain", Vec3(0.f, 0.f, 10.f), Vec3(1.f), 0);
    s.Box("post", Vec3(0.f, 0.f, 15.f), Vec3(1.f), 3);
    s.Frames(2);
    RaycastHit hit;
    bool any = c.useDefault ? s.world.Raycast(Vec3(0.f), kForward, 100.f, hit)
                            : s.world.Raycast(Vec3(0.f), kForward, 100.f, c.mask, hit);
    // A wrong answer ends the test here, before hit is read. A correct miss returns on the next
    // line, because there is then no object or collider to look at.
    ASSERT_EQ(any, c.expected != nullptr);
    if (!any) return;
    EXPECT_EQ(hit.object->Name(), c.expected);
    // None of these boxes has a body, so the hit names the collider's own object.
    EXPECT_EQ(&hit.collider->Object(), hit.object);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z, so the z of the hit point equals the
    // distance, and the face it meets points back along -z.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
}

// Bit n of the mask admits layer n: 8u is bit 3, so only "post" at z 15 counts and the hit is at
// 15 - 0.5 = 14.5. The default overload passes over layer 2 and finds "plain" at 9.5, while a mask
// with all bits set also finds the layer 2 box at 4.5.
INSTANTIATE_TEST_SUITE_P(Masks, RayMask,
                         ::testing::Values(MaskCase{"mask8", 8u, false, "post", 14.5f},
                                           MaskCase{"defaultSkipsLayer2", 0u, true, "plain", 9.5f},
                                           MaskCase{"layer2Only", 1u << 2, false, "ignored", 4.5f},
                                           MaskCase{"everything", ~0u, false, "ignored", 4.5f},
                                           MaskCase{"nothing", 0u, false, nullptr, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The near face lies at 14.5, between the two limits of 14 and 15. No frame is run first, so the
// ray must also find a collider that has not been through a physics step.
TEST(Raycast, StopsAtMaxDistance) {
    PhysicsScene s;
    s.Box("post", Vec3(0.f, 0.f, 15.f), Vec3(1.f), 3);
    RaycastHit hit;
    EXPECT_FALSE(s.world.Raycast(Vec3(0.f), kForward, 14.f, 8u, hit));
    EXPECT_TRUE(s.world.Raycast(Vec3(0.f), kForward, 15.f, 8u, hit));
}

// The builder must enclose the origin and stay short of z 7, where the car's shell begins.
struct InsideCase {
    const char* name;
    // Builds what surrounds the ray's origin at (0, 0, 0).
    std::function<void(PhysicsScene&)> build;
};

class RayFromInside : public ::testing::TestWithParam<InsideCase> {};

TEST_P(RayFromInside, IgnoresWhatContainsTheOriginAndHitsWhatLiesBeyond) {
    PhysicsScene s;
    GetParam().build(s);
    // Beyond: a body whose collider sits on a child, so the hit names the body's object.
    GameObject& car = s.engine.CreateObject("car");
    car.transform.SetPosition(Vec3(0.f, 0.f, 8.f));
    // Without this the car would start to fall during the frames below.
    car.AddComponent<Rigidbody>().useGravity = false;
    // Box sets the world position after parenting, so the shell is centred on the car at z 8
    // rather than 8 beyond it.
    s.Box("carShell", Vec3(0.f, 0.f, 8.f), Vec3(2.f), 0, &car.transform);
    s.Frames(3);
    RaycastHit hit;
    ASSERT_TRUE(s.world.Raycast(Vec3(0.f), kForward, 50.f, hit));
    // Object and collider differ here: the object is the one holding the Rigidbody, the collider
    // is the child's.
    EXPECT_EQ(hit.object, &car);
    EXPECT_EQ(hit.collider->Object().Name(), "carShell");
    EXPECT_EQ(hit.rigidbody, car.GetComponent<Rigidbody>());
    // The shell is 2 deep, so its near face is at 8 - 1 = 7.
    EXPECT_NEAR(hit.distance, 7.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayFromInside,
    ::testing::Values(
        InsideCase{"staticBox", [](PhysicsScene& s) { s.Box("around", Vec3(0.f), Vec3(3.f)); }},
        InsideCase{"trigger",
                   [](PhysicsScene& s) {
                       s.Box("around", Vec3(0.f), Vec3(3.f)).GetComponent<BoxCollider>()->isTrigger = true;
                   }},
        InsideCase{"bodyOfTheCaster",
                   [](PhysicsScene& s) {
                       // Two colliders on one body both hold the origin, the box reaching z 2 and
                       // the sphere z 1.5. The ray has to pass both, not just the first.
                       Rigidbody& rb = s.BodyBox("around", Vec3(0.f), Vec3(2.f, 1.f, 4.f), false);
                       rb.Object().AddComponent<SphereCollider>().radius = 1.5f;
                   }},
        InsideCase{"convexHull",
                   [](PhysicsScene& s) {
                       GameObject& o = s.engine.CreateObject("around");
                       // Turned by 45 degrees, the cube points an edge down the ray at about 1.5 *
                       // 1.414 = 2.12, still well before the shell.
                       o.transform.SetEulerAngles(Vec3(0.f, 45.f, 0.f));
                       o.AddComponent<MeshCollider>().vertices = BoxPoints(Vec3(3.f));
                   }},
        InsideCase{"sphere",
                   [](PhysicsScene& s) {
                       s.engine.CreateObject("around").AddComponent<SphereCollider>().radius = 2.f;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, SeesTriggersAndObjectsMovedSinceTheLastStep) {
    PhysicsScene s;
    GameObject& gate = s.Box("gate", Vec3(0.f, 0.f, 20.f), Vec3(4.f, 4.f, 1.f));
    gate.GetComponent<BoxCollider>()->isTrigger = true;
    s.Frames(2);
    // A ray that used the pose of the last step would report 20 - 0.5 = 19.5 instead of 6 - 0.5 =
    // 5.5.
    gate.transform.SetPosition(Vec3(0.f, 0.f, 6.f));  // no step in between
    RaycastHit hit;
    ASSERT_TRUE(s.world.Raycast(Vec3(0.f), kForward, 50.f, hit));
    EXPECT_EQ(hit.object, &gate);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

/// Code moves something between steps, after a ray has already looked (so the world has
/// synced once since the step); the next ray must find it at its new place only.
struct MoveCase {
    const char* name;
    /// Builds the scene; returns the object a hit should name and the transform to move.
    std::function<std::pair<GameObject*, Transform*>(PhysicsScene&)> build;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RayAfterCodeMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RayAfterCodeMove, FindsItWhereCodePutItAndNotWhereItWas) {
    PhysicsScene s;
    // The two can belong to different objects: in the parent case the group is moved but the hit
    // names the wall.
    auto [target, moved] = GetParam().build(s);
    s.Frames(2);  // settled: a later move is a move by code
    // Far wider than the unit boxes, so a ray at the old place cannot touch a box at the new one.
    const Vec3 side(10.f, 0.f, 0.f);
    RaycastHit hit;
    ASSERT_TRUE(s.world.Raycast(Vec3(0.f), kForward, 50.f, hit));  // syncs once after the step
    EXPECT_EQ(hit.object, target);
    moved->SetPosition(moved->Position() + side);
    ASSERT_TRUE(s.world.Raycast(side, kForward, 50.f, hit));
    EXPECT_EQ(hit.object, target);
    // Each case puts its nearest unit box at z 10, and a sideways move leaves the near face at
    // 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(s.world.Raycast(Vec3(0.f), kForward, 50.f, hit)) << "still seen where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RayAfterCodeMove,
    ::testing::Values(MoveCase{"StaticCollider",
                               [](PhysicsScene& s) {
                                   GameObject& wall = s.Box("wall", Vec3(0.f, 0.f, 10.f), Vec3(1.f));
                                   return std::pair{&wall, &wall.transform};
                               }},
                      MoveCase{"StaticColliderByItsParent",
                               [](PhysicsScene& s) {
                                   // The group sits at the origin, so moving it by 10 on x carries
                                   // the wall to (10, 0, 10) without the wall's own transform
                                   // being set.
                                   GameObject& group = s.engine.CreateObject("group");
                                   GameObject& wall =
                                       s.Box("wall", Vec3(0.f, 0.f, 10.f), Vec3(1.f), 0, &group.transform);
                                   return std::pair{&wall, &group.transform};
                               }},
                      MoveCase{"Body",
                               [](PhysicsScene& s) {
                                   Rigidbody& rb = s.BodyBox("crate", Vec3(0.f, 0.f, 10.f), Vec3(1.f), false);
                                   return std::pair{&rb.Object(), &rb.Object().transform};
                               }},
                      MoveCase{
                          "TriggerRidingOnABody",
                          [](PhysicsScene& s) {
                              // The car's own box is also on the ray, at 39.5, behind the sensor
                              // at 9.5. Both must leave the old line for the last ray to miss.
                              Rigidbody& rb = s.BodyBox("car", Vec3(0.f, 0.f, 40.f), Vec3(1.f), false);
                              GameObject& sensor =
                                  s.Box("sensor", Vec3(0.f, 0.f, 10.f), Vec3(1.f), 0, &rb.Object().transform);
                              sensor.GetComponent<BoxCollider>()->isTrigger = true;
                              return std::pair{&rb.Object(), &rb.Object().transform};  // a hit names the body
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
