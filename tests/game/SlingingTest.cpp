// Slinging: when the drift starts, how it is judged, and the release.
#include "PlayerCarScene.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"

using namespace tether::test;

namespace {

using E = EventManager::Event;

/// Counts how often its object is shown.
class ShowCounter : public engine::Component {
public:
    // Counts activations, so a label that was shown and hidden again between two checks is still
    // noticed. Tests compare against an earlier reading, because the count may already be above
    // zero.
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// Adds to the car a label that counts its own appearances and a rope to draw. HookOnto brings the
// car to the point where the hook has landed but slinging has not begun, which is where most tests
// start.
class SlingingTest : public PlayerCarScene {
protected:
    PlayerCar car;
    ShowCounter* label = nullptr;

    void MakeLabelledCar(const CarOptions& o) {
        car = MakeCar(o);
        GameObject& text = engine->CreateObject("GoodDrift");
        car.grappling->_goodDriftText = &text.AddComponent<engine::Text>("GOOD DRIFT");
        label = &text.AddComponent<ShowCounter>();
        car.grappling->_lineRenderer = &engine->CreateObject("Rope").AddComponent<engine::LineRenderer>();
    }
    // Throws the right hook at a point on the car's right and waits for the landing.
    void HookOnto(const Vec3& at) {
        MakePoint(at);
        gm->isGamePlaying = true;
        Frames(2);
        car.right->Press();
        Frames(6);
        ASSERT_TRUE(car.grappling->_isGrapped);
        // Drops what was recorded during the throw, so the tests see only the events of the sling
        // itself.
        events.clear();
    }
};

TEST_F(SlingingTest, JudgedOnceByTheDistanceAtTheStart) {
    struct Case {
        float distance;  // from the point when slinging starts
        bool good;
    };
    // The limit is inclusive: 10 is a good drift and 9.99 is not. For 10 the car hooks on at x =
    // 1, 9 units away, and then steps back to x = 0.
    const Case cases[] = {{10.f, true}, {9.99f, false}, {12.f, true}, {4.f, false}};
    for (const auto& c : cases) {
        events.clear();
        // The car stands one unit nearer, then steps back to exactly `distance`.
        MakeLabelledCar({.position = Vec3(1.f, 0.f, 0.f), .rigidbody = false});
        HookOnto(Vec3(c.distance, 0.f, 0.f));
        const int shownBefore = label->shown;
        // While the car stands still the distance does not grow, so slinging must not start, even
        // with the hook landed.
        Frames(3);
        EXPECT_FALSE(car.movement->_isSlinging) << "the car has not moved away yet";
        car.root->transform.SetPosition(Vec3(0.f, 0.f, 0.f));
        Frames(1);
        EXPECT_TRUE(car.movement->_isSlinging) << c.distance;
        RunFor(4.5);  // a whole orbit and more, the zone still held
        EXPECT_TRUE(car.movement->_isSlinging);
        EXPECT_EQ(Count(E::earnDriftPoints), c.good ? 1 : 0) << c.distance;
        EXPECT_EQ(Count(E::gainSpeed), c.good ? 1 : 0) << c.distance;
        EXPECT_EQ(Count(E::ungainSpeed), c.good ? 0 : 1) << c.distance;
        EXPECT_EQ(label->shown - shownBefore, c.good ? 1 : 0) << c.distance;
        // The cases share one engine, so the hook, the play flag, the car and the point are all
        // cleared away. A point left behind could be picked by the next car.
        car.grappling->ResetHook();
        gm->isGamePlaying = false;
        engine->Destroy(*car.root);
        for (GameObject* p : engine->FindAllWithTag(game::Constants::Tags::GRAP_POINT)) engine->Destroy(*p);
        Frames(1);
    }
}

TEST_F(SlingingTest, GoodDriftRaisesPointsThenSpeed) {
    MakeLabelledCar({.position = Vec3(1.f, 0.f, 0.f), .rigidbody = false});
    HookOnto(Vec3(12.f, 0.f, 0.f));
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 0.f));
    Frames(1);
    // Stops the test here if fewer than two events came, since the lines below index the list
    // directly.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], E::earnDriftPoints);
    EXPECT_EQ(events[1], E::gainSpeed);
}

TEST_F(SlingingTest, ReleaseBeforeTheClosestApproachRaisesNothing) {
    MakeLabelledCar({.rigidbody = false});
    HookOnto(Vec3(12.f, 0.f, 20.f));
    // From here the point is about 19.2 units away (12 across, 15 ahead), while the closest this
    // line passes is 12. The distance is still shrinking, so holding the hook starts nothing.
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 5.f));  // still closing in
    Frames(2);
    car.right->Release();
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 30.f));  // now past it
    Frames(3);
    EXPECT_FALSE(car.movement->_isSlinging);
    EXPECT_FALSE(car.grappling->_isGrapped);
    EXPECT_TRUE(events.empty());
}

TEST_F(SlingingTest, DrivingPastAPointSwingsAroundIt) {
    MakeLabelledCar({});
    gm->isGamePlaying = true;
    MakePoint(Vec3(12.f, 0.f, 30.f));
    Frames(1);
    // At 18 units a second the car draws level with the point after about 30 / 18 = 1.7 seconds.
    // The time limits in the loops below leave room for that and end a failing run.
    car.rb->SetVelocity(Vec3(0.f, 0.f, 18.f));
    while (!car.grappling->grapPoint && engine->GetTime().GameTime() < 3.0) Frames(1);
    ASSERT_TRUE(car.grappling->grapPoint);
    car.right->Press();
    while (!car.movement->_isSlinging && engine->GetTime().GameTime() < 5.0) Frames(1);
    ASSERT_TRUE(car.movement->_isSlinging);
    // Just past the closest approach: a wide arc, and a good drift.
    EXPECT_NEAR(car.root->transform.Position().z, 30.f, 0.5f);
    // The car passes 12 units from the point, above the limit of 10, so the drift counts as good.
    EXPECT_EQ(Count(E::earnDriftPoints), 1);
    RunFor(1.0);  // about 85° of the corner
    const Vec3 offset = car.root->transform.Position() - Vec3(12.f, 0.f, 30.f);
    // The orbit keeps the radius it had at the closest approach. Height is left out, as only the
    // distance on the ground matters.
    EXPECT_NEAR(glm::length(Vec3(offset.x, 0.f, offset.z)), 12.f, 0.3f);
    EXPECT_NEAR(car.root->transform.EulerAngles().y, 85.f, 3.f);
    car.right->Release();
    // One physics step after the release the body must be moving at the speed held in
    // _currentSpeed again.
    Steps(1);
    EXPECT_NEAR(car.rb->Speed(), car.movement->_currentSpeed, 1e-2f);
}

TEST_F(SlingingTest, ResetAtRestChangesNothing) {
    MakeLabelledCar({.rigidbody = false});
    Frames(1);
    // Remembers where the idle left hook is, to show that a reset with nothing thrown does not
    // move it.
    const Vec3 left = car.grappling->_hooks[0]->transform.Position();
    car.grappling->ResetHook();
    EXPECT_FALSE(car.grappling->_isDrawLine);
    EXPECT_FALSE(car.grappling->_isGrapped);
    EXPECT_FALSE(car.grappling->_hooks[0]->ActiveSelf());
    EXPECT_FALSE(car.grappling->_hooks[1]->ActiveSelf());
    EXPECT_EQ(car.grappling->_hooks[0]->transform.Position(), left);
}

TEST_F(SlingingTest, CrashWhileSlingingPutsTheHookAway) {
    MakeLabelledCar({.position = Vec3(1.f, 0.f, 0.f), .rigidbody = false});
    HookOnto(Vec3(12.f, 0.f, 0.f));
    car.root->transform.SetPosition(Vec3(0.f, 0.f, 0.f));
    Frames(1);
    ASSERT_TRUE(car.movement->_isSlinging);
    // No frame runs between the crash and the checks, so Explode itself has to end the sling,
    // clear the rope's points and hide the right hook.
    car.movement->Explode();
    EXPECT_FALSE(car.movement->_isSlinging);
    EXPECT_FALSE(car.grappling->_isDrawLine);
    EXPECT_EQ(car.grappling->_lineRenderer->PositionCount(), 0);
    EXPECT_FALSE(car.grappling->_hooks[1]->ActiveSelf());
}

}  // namespace
