// Velocities, continuous forces and the speed cap the cars drive with.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace tether::test;

namespace {

/// Pushes its body with a continuous force each physics step, then caps the speed as
/// the cars do; remembers the speed it left the body with.
class Pusher : public Component {
public:
    // A cap of 0 or less turns the limit off, leaving the force alone.
    Pusher(Rigidbody& b, Vec3 f, float c) : rb(b), force(f), cap(c) {}
    void OnFixedUpdate() override {
        ++steps;
        rb.AddForce(force);
        // Normalizing keeps the direction, and the speed being above a positive cap rules out
        // dividing by a zero length.
        if (cap > 0.f && rb.Speed() > cap) rb.SetVelocity(glm::normalize(rb.Velocity()) * cap);
        // Read inside the step, before the force added above has changed the velocity.
        speedAfterCap = rb.Speed();
    }
    Rigidbody& rb;
    Vec3 force;
    float cap;
    int steps = 0;
    float speedAfterCap = 0.f;
};

class ForceMode : public ::testing::TestWithParam<float> {};

TEST_P(ForceMode, AccelerationScalesWithInverseMass) {
    const float mass = GetParam();
    PhysicsScene s;
    Rigidbody& rb = s.BodyBox("car", Vec3(0.f), Vec3(1.f), false);
    rb.mass = mass;
    Pusher& p = rb.Object().AddComponent<Pusher>(rb, Vec3(10.f, 0.f, 0.f), 0.f);
    s.Seconds(1.0);
    // One second of 1/60 frames does not divide evenly into 0.02 steps, so the expected value uses
    // the counted steps. This check only makes sure that enough of them ran.
    ASSERT_GT(p.steps, 40);
    // Each step adds F / m * dt.
    float expected = 10.f / mass * 0.02f * static_cast<float>(p.steps);
    // With mass 2 and 50 steps this is 10 / 2 * 0.02 * 50 = 5. The tolerance scales with the
    // result, as the masses spread it from 20 down to 1.25.
    EXPECT_NEAR(rb.Velocity().x, expected, expected * 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, 0.f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Masses, ForceMode, ::testing::Values(0.5f, 1.f, 2.f, 8.f));

// The velocity in read is expected both straight after SetVelocity and half a second later. It
// differs from set only on a frozen axis.
struct VelocityCase {
    const char* name;
    Rigidbody::Constraints constraints;
    Vec3 set;
    Vec3 read;
};

class VelocitySetAndRead : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(VelocitySetAndRead, ReadsBackAndMovesTheBody) {
    const VelocityCase& c = GetParam();
    PhysicsScene s;
    Rigidbody& rb = s.BodyBox("car", Vec3(0.f), Vec3(1.f), false);
    // Set before the velocity, since the read below comes before any step and must already show
    // the frozen axis as 0.
    rb.constraints = c.constraints;
    StepCounter& steps = rb.Object().AddComponent<StepCounter>();
    rb.SetVelocity(c.set);
    EXPECT_EQ(rb.Velocity(), c.read);
    EXPECT_FLOAT_EQ(rb.Speed(), glm::length(c.read));
    s.Seconds(0.5);
    EXPECT_NEAR(glm::length(rb.Velocity() - c.read), 0.f, 1e-5f);
    // The body starts at the origin, so its position is the distance travelled: after 25 steps,
    // (1.5, 0, 2) for the frozen case.
    Vec3 travelled = c.read * (0.02f * static_cast<float>(steps.steps));
    EXPECT_NEAR(glm::length(rb.GetTransform().Position() - travelled), 0.f, 1e-3f);
}

// The second of the six flags freezes movement along y, which turns the 5 into 0.
INSTANTIATE_TEST_SUITE_P(Cases, VelocitySetAndRead,
                         ::testing::Values(VelocityCase{"free", {}, Vec3(3.f, 1.f, 4.f), Vec3(3.f, 1.f, 4.f)},
                                           VelocityCase{"frozenY",
                                                        {false, true, false, false, false, false},
                                                        Vec3(3.f, 5.f, 4.f),
                                                        Vec3(3.f, 0.f, 4.f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, SpeedCapAppliedAfterAForce) {
    PhysicsScene s;
    Rigidbody& rb = s.BodyBox("car", Vec3(0.f), Vec3(1.f), false);
    rb.mass = 2.f;
    const float cap = 10.f, force = 50.f;
    Pusher& p = rb.Object().AddComponent<Pusher>(rb, Vec3(0.f, 0.f, force), cap);
    // Each step gains 50 / 2 * 0.02 = 0.5, so the cap of 10 is reached after about 20 steps, well
    // within the two seconds.
    s.Seconds(2.0);
    // The cap holds inside the step; the force of that step is integrated after it.
    EXPECT_FLOAT_EQ(p.speedAfterCap, cap);
    // The speed seen from outside is one step's gain above the cap: 10 + 0.5 = 10.5.
    EXPECT_NEAR(rb.Speed(), cap + force / 2.f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, 0.f, 1e-6f);
}

TEST(Rigidbody, GravityAndDragFollowTheirSettings) {
    PhysicsScene s;
    // The three unit boxes stand 5 apart with no ground below, so no contact disturbs their
    // velocities.
    Rigidbody& falling = s.BodyBox("falling", Vec3(0.f, 100.f, 0.f), Vec3(1.f));
    Rigidbody& floating = s.BodyBox("floating", Vec3(5.f, 100.f, 0.f), Vec3(1.f), false);
    Rigidbody& dragged = s.BodyBox("dragged", Vec3(10.f, 100.f, 0.f), Vec3(1.f), false);
    dragged.drag = 1.f;
    dragged.SetVelocity(Vec3(4.f, 0.f, 0.f));
    // One counter serves all three bodies, as they are stepped by the same world.
    StepCounter& steps = falling.Object().AddComponent<StepCounter>();
    s.Seconds(1.0);
    float n = static_cast<float>(steps.steps);
    EXPECT_NEAR(falling.Velocity().y, -9.81f * 0.02f * n, 1e-3f);
    EXPECT_EQ(floating.Velocity(), Vec3(0.f));
    // Drag divides the velocity by 1 + 1 * 0.02 in each step, so 50 steps bring 4 down to about
    // 1.49.
    EXPECT_NEAR(dragged.Velocity().x, 4.f * std::pow(1.f / 1.02f, n), 1e-4f);
}

}  // namespace
