// Targeting of the player's hook: reach, ties, the aiming cone, the frozen target.
#include <cmath>

#include "PlayerCarScene.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace tether::test;

namespace {

class GrapplingTest : public PlayerCarScene {
protected:
    // Vec4 is declared at the end of the class. This compiles because default member initialisers
    // are looked up in the complete class.
    engine::MaterialPtr active = engine::MakeMaterial(Vec4(0.f, 1.f, 0.f, 1.f));
    engine::MaterialPtr inactive = engine::MakeMaterial(Vec4(1.f, 0.f, 0.f, 1.f));

    // Gives a point both materials and a renderer, so a test can read from the renderer's material
    // whether the point is marked. The fields are set before the next frame runs.
    game::GrapPoint* MakeMarkedPoint(const Vec3& at) {
        game::GrapPoint* p = MakePoint(at);
        p->Object().AddComponent<engine::MeshFilter>().mesh = CubeMesh();
        p->_meshRenderer = &p->Object().AddComponent<engine::MeshRenderer>();
        p->_active = active;
        p->unactive = inactive;
        return p;
    }
    using Vec4 = engine::Vec4;
};

TEST_F(GrapplingTest, ReachIncludesItsBoundary) {
    struct Case {
        float distance;
        bool target;
    };
    // The reach is the 28 that MakeCar sets, so the first two cases sit on the limit and just past
    // it.
    const Case cases[] = {{28.f, true}, {28.001f, false}, {5.f, true}};
    for (const auto& c : cases) {
        // Without a rigid body no physics step moves the car, and the distances stay exactly as
        // written.
        PlayerCar car = MakeCar({.rigidbody = false});
        game::GrapPoint* p = MakePoint(Vec3(c.distance, 0.f, 0.f));
        gm->isGamePlaying = true;
        Frames(2);
        EXPECT_EQ(car.grappling->grapPoint.Get() == p, c.target) << "at " << c.distance;
        // The comparison above would also pass if some other point were the target, so the far
        // case checks that there is none at all.
        if (!c.target) {
            EXPECT_FALSE(car.grappling->grapPoint);
        }
        // Car and point go before the next case, and a frame runs, so that the next car finds only
        // its own point.
        engine->Destroy(*car.root);
        engine->Destroy(p->Object());
        Frames(1);
    }
}

// Both `first` and `second` are 10 from the car. After the move to z = 9 the distances are about
// 13.5 for `first`, 1 for `second` and 11 for `far`.
TEST_F(GrapplingTest, NearestWinsAndAnEqualDistanceGoesToTheEarlierPoint) {
    PlayerCar car = MakeCar({.rigidbody = false});
    game::GrapPoint* first = MakePoint(Vec3(-10.f, 0.f, 0.f));
    game::GrapPoint* second = MakePoint(Vec3(0.f, 0.f, 10.f));
    game::GrapPoint* far = MakePoint(Vec3(0.f, 0.f, 20.f));
    gm->isGamePlaying = true;
    Frames(2);
    // Shows that the car knows all three points, so the result is a choice and not the lack of a
    // rival.
    ASSERT_EQ(car.grappling->_grapPoints.size(), 3u);
    EXPECT_EQ(car.grappling->grapPoint.Get(), first);
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 9.f));  // now `second` is nearest
    Frames(1);
    EXPECT_EQ(car.grappling->grapPoint.Get(), second);
    (void)far;
}

TEST_F(GrapplingTest, NoTargetingWhileTheRaceIsStopped) {
    PlayerCar car = MakeCar({.rigidbody = false});
    MakePoint(Vec3(0.f, 0.f, 10.f));
    Frames(3);
    EXPECT_FALSE(car.grappling->grapPoint);
    gm->isHintEnable = true;  // a hint pauses the race but lets the player aim
    Frames(1);
    EXPECT_TRUE(car.grappling->grapPoint);
}

// The angle decides the mark but not the target: at 12 units the point is well in reach and is
// targeted even at 180 degrees. The cases bracket a limit of 100 degrees to the side.
TEST_F(GrapplingTest, AimingConeMarksTheTarget) {
    struct Case {
        float angle;  // degrees off the car's forward direction, to the right
        bool hookable;
    };
    const Case cases[] = {{0.f, true}, {99.9f, true}, {100.1f, false}, {180.f, false}};
    for (const auto& c : cases) {
        PlayerCar car = MakeCar({.rigidbody = false});
        const float r = engine::Radians(c.angle);
        game::GrapPoint* p = MakeMarkedPoint(Vec3(std::sin(r), 0.f, std::cos(r)) * 12.f);
        gm->isGamePlaying = true;
        // After one frame the point still has its inactive material, so an active one seen later
        // was set by the targeting.
        Frames(1);
        EXPECT_EQ(p->_meshRenderer->material, inactive);
        Frames(2);
        EXPECT_EQ(car.grappling->grapPoint.Get(), p) << "angle " << c.angle;
        EXPECT_EQ(p->_meshRenderer->material, c.hookable ? active : inactive) << "angle " << c.angle;
        engine->Destroy(*car.root);
        engine->Destroy(p->Object());
        Frames(1);
    }
}

// From z = 10.5, `a` is about 6.02 away and `b` 5.5, so the target changes while `a` is still in
// the cone at about 95 degrees. From z = 14, `a` is at about 124 degrees, outside the cone, yet
// its mark must stay.
TEST_F(GrapplingTest, AFormerTargetKeepsItsMark) {
    PlayerCar car = MakeCar({.rigidbody = false});
    game::GrapPoint* a = MakeMarkedPoint(Vec3(-6.f, 0.f, 10.f));
    game::GrapPoint* b = MakeMarkedPoint(Vec3(0.f, 0.f, 16.f));
    gm->isGamePlaying = true;
    Frames(3);
    EXPECT_EQ(a->_meshRenderer->material, active);
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 10.5f));  // b is nearer now
    Frames(2);
    ASSERT_EQ(car.grappling->grapPoint.Get(), b);
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 14.f));  // a lies behind, out of the cone
    Frames(2);
    EXPECT_EQ(car.grappling->grapPoint.Get(), b);
    EXPECT_EQ(a->_meshRenderer->material, active);
    EXPECT_EQ(b->_meshRenderer->material, active);
}

// At the start `a` is about 11.2 away and `b` about 26.9, both in reach. From z = 24, `a` is about
// 21.5 away and `b` about 10, so a fresh search would pick `b`.
TEST_F(GrapplingTest, TargetIsFrozenWhileTheHookHolds) {
    PlayerCar car = MakeCar({.rigidbody = false});
    game::GrapPoint* a = MakePoint(Vec3(10.f, 0.f, 5.f));
    game::GrapPoint* b = MakePoint(Vec3(10.f, 0.f, 25.f));
    gm->isGamePlaying = true;
    Frames(2);
    ASSERT_EQ(car.grappling->grapPoint.Get(), a);
    car.right->Press();
    Frames(8);
    // Without a holding hook the target would be free to change, and the checks below would prove
    // nothing.
    ASSERT_TRUE(car.grappling->_isGrapped);
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 24.f));  // b is much nearer now
    Frames(2);
    EXPECT_EQ(car.grappling->grapPoint.Get(), a);
    car.right->Release();  // lets go: the next search sees b
    Frames(1);
    EXPECT_EQ(car.grappling->grapPoint.Get(), b);
}

}  // namespace
