// The player's car swinging around a grapple point while the hook holds.
#include <cmath>

#include "PlayerCarScene.h"

using namespace tether::test;

namespace {

class DriftTest : public PlayerCarScene {
protected:
    PlayerCar car;
    game::GrapPoint* point = nullptr;

    // A car at the origin heading +z with the point at `at`, slinging from the next step.
    void StartDrift(const Vec3& at, float bodyYaw = 0.f) {
        car = MakeCar();
        point = MakePoint(at);
        gm->isGamePlaying = true;
        Frames(2);  // start-up, then the hook's target search
        ASSERT_EQ(car.grappling->grapPoint.Get(), point);
        car.body->transform.SetLocalRotation(engine::AngleAxis(bodyYaw, engine::kUp));
        car.rb->SetVelocity(Vec3(0.f, 0.f, 18.f));
        car.movement->_isSlinging = true;
    }
};

TEST_F(DriftTest, SideFollowsThePointsSideOfTheCar) {
    struct Case {
        Vec3 at;
        int side;
    };
    const Case cases[] = {
        {{0.f, 0.f, 12.f}, +1}, {{0.f, 0.f, -12.f}, +1}, {{-12.f, 0.f, 0.f}, -1}, {{12.f, 0.f, 0.f}, +1}};
    for (const auto& c : cases) {
        StartDrift(c.at);
        EXPECT_EQ(car.movement->GetSide(), c.side) << c.at.x << "," << c.at.z;
        Steps(1);
        EXPECT_EQ(car.movement->side, c.side) << c.at.x << "," << c.at.z;
        EXPECT_TRUE(car.movement->_isDrifting);
        EXPECT_NEAR(car.movement->_saveVelocity, 18.f, 1e-3f);
        car.movement->_isSlinging = false;
        engine->Destroy(*car.root);
        engine->Destroy(point->Object());
        Frames(1);
    }
}

TEST_F(DriftTest, BodyYawsByTheDriftFormulaAndTheCarOrbitsAtAFixedRate) {
    // The pivot sits at the body's centre, 15 units from the point: 0.02 * 4 * 18 / 1 = 1.44°.
    StartDrift(Vec3(15.f, 0.f, 0.f));
    const Vec3 before = car.root->transform.Position();
    const float yawBefore = car.root->transform.EulerAngles().y;
    Steps(1);
    EXPECT_NEAR(car.body->transform.LocalEulerAngles().y, 1.44f, 1e-3f);
    EXPECT_NEAR(car.root->transform.EulerAngles().y - yawBefore, 1.7f, 1e-3f);
    const Vec3 expected =
        Vec3(15.f, 0.f, 0.f) + engine::AngleAxis(1.7f, engine::kUp) * (before - Vec3(15.f, 0.f, 0.f));
    EXPECT_NEAR(glm::length(car.root->transform.Position() - expected), 0.f, 1e-3f);
    EXPECT_NEAR(glm::length(car.root->transform.Position() - Vec3(15.f, 0.f, 0.f)), 15.f, 1e-3f);
    EXPECT_EQ(car.rb->Speed(), 0.f);
}

TEST_F(DriftTest, LeftPointOrbitsCounterClockwise) {
    StartDrift(Vec3(-15.f, 0.f, 0.f));
    Steps(1);
    EXPECT_NEAR(car.root->transform.EulerAngles().y, 360.f - 1.7f, 1e-3f);
    EXPECT_NEAR(car.body->transform.LocalEulerAngles().y, 360.f - 1.44f, 1e-3f);
}

TEST_F(DriftTest, BodyYawStopsAtTheBound) {
    // The bound is on the y component of the body's rotation: sin(θ/2) for a pure yaw θ.
    struct Case {
        float y;
        bool turns;
    };
    const Case cases[] = {{0.45f, false}, {-0.45f, false}, {0.44f, true}, {-0.44f, true}};
    for (const auto& c : cases) {
        StartDrift(Vec3(15.f, 0.f, 0.f));
        car.body->transform.SetLocalRotation(engine::MakeQuat(0.f, c.y, 0.f, std::sqrt(1.f - c.y * c.y)));
        const float before = car.body->transform.LocalRotation().y;
        Steps(1);
        const float after = car.body->transform.LocalRotation().y;
        EXPECT_EQ(std::fabs(after - before) > 1e-4f, c.turns) << "y " << c.y;
        car.movement->_isSlinging = false;
        engine->Destroy(*car.root);
        engine->Destroy(point->Object());
        Frames(1);
    }
}

TEST_F(DriftTest, ReleasingAfterOneStepRestoresFullSpeed) {
    StartDrift(Vec3(15.f, 0.f, 0.f));
    car.movement->_currentSpeed = 19.f;
    Steps(1);
    EXPECT_EQ(car.rb->Speed(), 0.f);
    car.grappling->ResetHook();
    EXPECT_FALSE(car.movement->_isSlinging);
    Steps(1);
    EXPECT_NEAR(car.rb->Speed(), 19.f, 1e-3f);
    EXPECT_EQ(car.movement->side, 0);
    EXPECT_FALSE(car.movement->_isDrifting);
}

TEST_F(DriftTest, FrontWheelsSteerAgainstTheDrift) {
    StartDrift(Vec3(15.f, 0.f, 0.f), 20.f);
    Steps(1);
    // The wheels turn by about half the body's yaw, the other way.
    for (int i : {2, 3}) {
        const float wheelYaw = car.wheels[i]->transform.LocalEulerAngles().y;
        EXPECT_NEAR(wheelYaw - 360.f, -10.f, 0.2f);
    }
}

}  // namespace
