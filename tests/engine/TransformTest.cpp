// Transforms, Euler read-back and the interpolation helpers.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Sets rotations, positions and parents on transforms and compares what they read back with values
// worked out by hand. Angles are in degrees. No frame is run, because a change shows in the next
// read. The comparison works on each component by itself, so the tolerance holds per axis and not
// for the distance between two points.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, PositiveYawTurnsForwardTowardRight) {
    Engine e;
    GameObject& o = e.CreateObject();
    o.transform.SetEulerAngles({0, 90, 0});
    // At rest forward is +Z and right is +X. A yaw of 90 carries +Z to +X, and +X to -Z.
    ExpectNear(o.transform.Forward(), {1, 0, 0});
    ExpectNear(o.transform.Right(), {0, 0, -1});
}

TEST(Transform, EulerReadBackLiesInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Angles are brought into range by whole turns: -90 + 360 = 270, 450 - 360 = 90, -10 + 360 =
    // 350. An angle already in range comes back unchanged.
    const Case cases[] = {{{0, -90, 0}, {0, 270, 0}},
                          {{0, 450, 0}, {0, 90, 0}},
                          {{10, 20, 30}, {10, 20, 30}},
                          {{-10, 0, -5}, {350, 0, 355}}};
    Engine e;
    GameObject& o = e.CreateObject();
    for (const Case& c : cases) {
        // Sets the rotation outright, so one object can serve all cases without adding them up.
        o.transform.SetLocalEulerAngles(c.in);
        ExpectNear(o.transform.LocalEulerAngles(), c.out, 1e-3f);
    }
}

TEST(Transform, RotateAboutAWorldPointMovesAndTurns) {
    Engine e;
    GameObject& car = e.CreateObject();
    car.transform.SetPosition({10, 0, 0});
    // Moves the car on a circle around the point and turns it by the same angle: (10, 0, 0) goes
    // to (0, 0, -10) and the yaw becomes 90.
    car.transform.RotateAround({0, 0, 0}, kUp, 90.f);
    ExpectNear(car.transform.Position(), {0, 0, -10});
    EXPECT_NEAR(car.transform.EulerAngles().y, 90.f, 1e-3f);
    // Turns in place: the yaw goes from 90 to 45 and the position stays.
    car.transform.RotateWorld(kUp, -45.f);
    ExpectNear(car.transform.Position(), {0, 0, -10});
    EXPECT_NEAR(car.transform.EulerAngles().y, 45.f, 1e-3f);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine e;
    GameObject& hook = e.CreateObject();
    hook.transform.SetPosition({1, 0, 1});
    // The target lies at (0, 90, 90) from the hook, so forward points halfway between up and +Z.
    hook.transform.LookAt({1, 90, 1 + 90});
    ExpectNear(hook.transform.Forward(), glm::normalize(Vec3(0, 1, 1)));
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
    Engine e;
    GameObject& parent = e.CreateObject();
    parent.transform.SetPosition({5, 1, -2});
    parent.transform.SetEulerAngles({0, 30, 0});
    parent.transform.SetLocalScale({2, 2, 2});
    GameObject& child = e.CreateObject();
    child.transform.SetPosition({1, 2, 3});
    child.transform.SetEulerAngles({0, 70, 0});
    child.transform.SetParent(&parent.transform);
    ExpectNear(child.transform.Position(), {1, 2, 3});
    EXPECT_NEAR(child.transform.EulerAngles().y, 70.f, 1e-3f);
    // The parent's scale of 2 has to be undone locally, 1 / 2 = 0.5, for the child to keep its
    // size.
    ExpectNear(child.transform.LocalScale(), {0.5f, 0.5f, 0.5f});
    // The inverse takes out rotation and scale but not position: a world vector of length 1 along
    // the parent's right becomes 0.5 on its local x axis.
    ExpectNear(parent.transform.InverseTransformVector(parent.transform.Right()), {0.5f, 0, 0});
    child.transform.SetParent(nullptr);
    ExpectNear(child.transform.Position(), {1, 2, 3});
}

TEST(Interpolation, ClampedLerpAndShorterWayRotations) {
    EXPECT_FLOAT_EQ(Lerp(0.f, 10.f, 0.25f), 2.5f);
    // The factor is clamped to 0..1, so 3 acts as 1 and -1 as 0.
    EXPECT_FLOAT_EQ(Lerp(0.f, 10.f, 3.f), 10.f);
    EXPECT_FLOAT_EQ(Lerp(0.f, 10.f, -1.f), 0.f);
    Quat a = FromEuler({0, 10, 0});
    Quat b = FromEuler({0, 20, 0});
    Quat negB(-b.w, -b.x, -b.y, -b.z);  // the same rotation with the opposite sign
    // The blend has to flip one sign first. Going from a to negB as they stand would take the long
    // way round and end near a yaw of 195, not 15.
    Quat half = Slerpish(a, negB, 0.5f);
    EXPECT_NEAR(ToEuler(half).y, 15.f, 1e-2f);
    EXPECT_NEAR(ToEuler(Slerpish(a, negB, 1.f)).y, 20.f, 1e-3f);
    // A target that is not unit length is normalised by the blend.
    Quat big(b.w * 3, b.x * 3, b.y * 3, b.z * 3);
    EXPECT_NEAR(ToEuler(Slerpish(a, big, 1.f)).y, 20.f, 1e-3f);
}

}  // namespace
