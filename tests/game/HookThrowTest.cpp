// Throwing the player's hook: which hook flies, where it goes, how long it takes.
#include <algorithm>
#include <optional>

#include "PlayerCarScene.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TouchZone.h"

using namespace tether::test;

namespace {

using E = EventManager::Event;

// Adds a rope to the shared car scene and helpers that tell which hook is out and how it was
// thrown, judged by its active state and its parent.
class HookThrowTest : public PlayerCarScene {
protected:
    PlayerCar car;
    engine::LineRenderer* rope = nullptr;

    // The rope is an object of its own, not a child of the car, so destroying the car leaves it
    // behind.
    void MakeRopedCar() {
        car = MakeCar({.rigidbody = false});
        rope = &engine->CreateObject("Rope").AddComponent<engine::LineRenderer>();
        car.grappling->_lineRenderer = rope;
    }
    // Index 0 is the left hook and 1 the right. Grappling fills `_hooks`, not MakeCar, so run a
    // frame before asking.
    GameObject* Hook(int i) const { return car.grappling->_hooks[i].Get(); }
    // Gives -1 when both hooks are away, the index when one is out, and 99 when both are out, a
    // value no test expects, so a double throw fails the comparison.
    int ActiveHook() const {
        int active = -1;
        for (int i = 0; i < 2; ++i)
            if (Hook(i)->ActiveSelf()) active = active == -1 ? i : 99;
        return active;
    }
    // A hook thrown at a point is moved under the pool, while one flung sideways stays under the
    // car's hook parent.
    bool UnderPool(int i) const {
        return Hook(i)->transform.Parent() ==
               &engine->FindWithTag(game::Constants::Tags::HOOK_POOL)->transform;
    }
};

// With a target in the cone, its side picks the hook and the pressed zone does not matter;
// straight ahead counts as right. Without one the zone picks, left first if both are down. After
// the finish a right press with no target throws nothing, while a left press still flings.
TEST_F(HookThrowTest, WhichHookFlies) {
    struct Case {
        const char* name;
        std::optional<Vec3> point;
        bool left, right, finished;
        int hook;       // index of the active hook, -1 for none
        bool atTarget;  // thrown at the point (below the pool) rather than flung sideways
    };
    const Case cases[] = {
        {"target left, right zone", Vec3(-10.f, 0.f, 10.f), false, true, false, 0, true},
        {"target right, left zone", Vec3(10.f, 0.f, 10.f), true, false, false, 1, true},
        {"target straight ahead", Vec3(0.f, 0.f, 15.f), true, false, false, 1, true},
        {"no target, both zones", std::nullopt, true, true, false, 0, false},
        {"no target, right zone", std::nullopt, false, true, false, 1, false},
        {"after the finish, right zone", std::nullopt, false, true, true, -1, false},
        {"after the finish, left zone", std::nullopt, true, false, true, 0, false},
        {"after the finish, target", Vec3(10.f, 0.f, 10.f), false, true, true, 1, true},
        {"target behind: flung", Vec3(0.f, 0.f, -15.f), false, true, false, 1, false},
    };
    for (const auto& c : cases) {
        MakeRopedCar();
        game::GrapPoint* p = c.point ? MakePoint(*c.point) : nullptr;
        gm->isGamePlaying = true;
        gm->isGameFinished = c.finished;
        // Two frames let the car find its target before the press; the single frame after the
        // press makes the throw.
        Frames(2);
        if (c.left) car.left->Press();
        if (c.right) car.right->Press();
        Frames(1);
        EXPECT_EQ(ActiveHook(), c.hook) << c.name;
        EXPECT_EQ(car.grappling->_isDrawLine, c.hook >= 0) << c.name;
        if (c.hook >= 0) {
            EXPECT_EQ(UnderPool(c.hook), c.atTarget) << c.name;
        }
        // Puts the hook away although a zone may still be pressed, so the next case starts with
        // none out.
        car.grappling->ResetHook();
        EXPECT_EQ(ActiveHook(), -1);
        // The manager outlives the car, so the flag must be cleared or it would carry over into
        // the next case.
        gm->isGameFinished = false;
        engine->Destroy(*car.root);
        if (p) engine->Destroy(p->Object());
        Frames(1);
    }
}

// The throw takes one frame and the hook lands on the fifth after it: not yet holding after four,
// holding after one more. The cube has a half size of 1, so its top is 1 above its centre, and the
// landing is the ray's hit point raised by 1.
TEST_F(HookThrowTest, FlightLastsFiveFramesAndLandsOnTopOfThePost) {
    MakeRopedCar();
    game::GrapPoint* p = MakePoint(Vec3(12.f, 0.f, 0.f));
    p->Object().AddComponent<engine::MeshFilter>().mesh = CubeMesh(1.f);  // 2 units tall
    p->Object().AddComponent<engine::MeshRenderer>();
    gm->isGamePlaying = true;
    Frames(2);
    car.right->Press();
    Frames(1);  // the throw
    ASSERT_EQ(ActiveHook(), 1);
    // The ray meets the post's collider (radius 0.5) on the side facing the hook.
    EXPECT_NEAR(car.grappling->targetPos.x, 11.5f, 1e-3f);
    EXPECT_EQ(rope->PositionCount(), 2);
    EXPECT_NEAR(glm::length(rope->GetPosition(0) - car.rightMarker->transform.Position()), 0.f, 1e-5f);
    Frames(4);
    EXPECT_FALSE(car.grappling->_isGrapped);
    Frames(1);
    EXPECT_TRUE(car.grappling->_isGrapped);
    const Vec3 landing = car.grappling->targetPos + Vec3(0.f, 1.f, 0.f);
    EXPECT_NEAR(glm::length(Hook(1)->transform.Position() - landing), 0.f, 1e-4f);
    // The rope's far end is compared one frame after the landing, when it has been drawn to the
    // hook's resting place.
    Frames(1);
    EXPECT_NEAR(glm::length(rope->GetPosition(1) - landing), 0.f, 1e-4f);
}

// With no collider to hit, the target position falls back to the post's own position, and with no
// mesh there is no height to add, so the hook lands at exactly (12, 0, 3).
TEST_F(HookThrowTest, ARayThatMeetsNothingSendsTheHookToThePost) {
    MakeRopedCar();
    MakePoint(Vec3(12.f, 0.f, 3.f), /*withCollider=*/false);
    gm->isGamePlaying = true;
    Frames(2);
    car.right->Press();
    Frames(1);
    EXPECT_EQ(car.grappling->targetPos, Vec3(12.f, 0.f, 3.f));
    Frames(5);
    EXPECT_TRUE(car.grappling->_isGrapped);
    EXPECT_NEAR(glm::length(Hook(1)->transform.Position() - Vec3(12.f, 0.f, 3.f)), 0.f, 1e-4f);
}

// The release comes two frames after the throw, before the landing is due. The hook is put away at
// once, without another frame, and returns to its marker under the hook parent.
TEST_F(HookThrowTest, ReleaseInFlightCancelsTheLanding) {
    MakeRopedCar();
    MakePoint(Vec3(12.f, 0.f, 0.f));
    gm->isGamePlaying = true;
    Frames(2);
    car.right->Press();
    Frames(3);
    car.right->Release();
    EXPECT_EQ(ActiveHook(), -1);
    EXPECT_EQ(rope->PositionCount(), 0);
    // Ten frames run well past the five-frame flight, so a landing still pending would show up as
    // a grip, a sling or an event.
    Frames(10);
    EXPECT_FALSE(car.grappling->_isGrapped);
    EXPECT_FALSE(car.movement->_isSlinging);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(glm::length(Hook(1)->transform.Position() - car.rightMarker->transform.Position()), 0.f,
                1e-5f);
    EXPECT_EQ(Hook(1)->transform.Parent(), &car.hookParent->transform);
}

TEST_F(HookThrowTest, SideThrowGoesOutComesBackAndNeedsANewPress) {
    MakeRopedCar();
    gm->isGamePlaying = true;
    Frames(1);
    car.left->Press();
    Frames(1);
    ASSERT_EQ(ActiveHook(), 0);
    EXPECT_EQ(Hook(0)->transform.Parent(), &car.hookParent->transform);
    // Out to a fifth of the reach (28 / 4.5) on the left, a little raised, then back.
    float farthest = 0.f, heightThere = 0.f;
    // Stays at -1 if the hook has not returned within the one-second limit of the loop, which
    // fails the timing check below.
    double back = -1.0;
    const double thrown = engine->GetTime().GameTime();
    while (engine->GetTime().GameTime() < thrown + 1.0) {
        Frames(1);
        if (!Hook(0)->ActiveSelf()) {
            back = engine->GetTime().GameTime() - thrown;
            break;
        }
        // Measured from the hook parent, not from the marker, so the marker's own offset of 1 to
        // the side is not added to the reach.
        const Vec3 at = Hook(0)->transform.LocalPosition();
        if (at.x < farthest) {
            farthest = at.x;
            heightThere = at.y;
        }
    }
    EXPECT_NEAR(farthest, -28.f / 4.5f, 1e-4f);
    EXPECT_NEAR(heightThere, 0.4f, 1e-4f);
    // Out and back take 0.525 s in all; the tolerance of 0.05 s is three frames, since the return
    // is only seen at a frame's end.
    EXPECT_NEAR(back, 0.35 + 0.175, 0.05);
    EXPECT_EQ(ActiveHook(), -1);
    EXPECT_FALSE(car.grappling->_isDrawLine);
    // The returning hook clears the click itself, which is why holding on does not throw again.
    EXPECT_FALSE(car.left->isClicked);
    Frames(5);  // the finger is still down, but the zone counts as lifted
    EXPECT_EQ(ActiveHook(), -1);
    car.left->Press();
    Frames(1);
    EXPECT_EQ(ActiveHook(), 0);
}

TEST_F(HookThrowTest, SideThrowOfAScaledCarReachesTheSameWorldDistance) {
    for (float scale : {1.f, 2.f, 0.5f}) {
        MakeRopedCar();
        car.root->transform.SetLocalScale(Vec3(scale));
        gm->isGamePlaying = true;
        Frames(1);
        car.right->Press();
        Frames(1);
        ASSERT_EQ(ActiveHook(), 1);
        // The car's right in its own frame, scale included: the local throw shrinks as the
        // car grows, so the hook goes out a fifth of the reach in the world.
        float farthest = 0.f;
        for (int frame = 0; frame < 30 && Hook(1)->ActiveSelf(); ++frame) {
            farthest = std::max(farthest, Hook(1)->transform.LocalPosition().x);
            Frames(1);
        }
        // The local distance is divided by the scale: at scale 2 it is about 3.11 and at 0.5 about
        // 12.44, and both come to 6.22 in the world.
        EXPECT_NEAR(farthest, 28.f / 4.5f / scale, 1e-4f) << "scale " << scale;
        car.right->Release();
        engine->Destroy(*car.root);
        engine->Destroy(rope->Object());
        Frames(1);
        gm->isGamePlaying = false;
    }
}

// The race is never started here; the hint flag alone permits targeting and throwing. Six frames
// are the throw and the five of the flight, and the landing raises the congratulation exactly
// once.
TEST_F(HookThrowTest, LandingDuringAHintResumesTheRace) {
    MakeRopedCar();
    MakePoint(Vec3(12.f, 0.f, 0.f));
    gm->isHintEnable = true;
    Frames(2);
    car.left->Press();
    Frames(6);
    EXPECT_TRUE(car.grappling->_isGrapped);
    EXPECT_EQ(Count(E::showCongrats), 1);
    EXPECT_TRUE(gm->isGamePlaying);
    EXPECT_FALSE(gm->isHintEnable);
}

// Press and release pass from the zone to the listener at once: the click state and the count are
// checked before any frame runs. A count of 1 also shows that the listener is not told twice.
TEST_F(HookThrowTest, TouchZoneHoldsTheListenerAndItsReleasePutsTheHookAway) {
    MakeRopedCar();
    // The zone is added after the listener, as a scene may do.
    auto& zone = car.right->Object().AddComponent<engine::TouchZone>();
    int downs = 0;
    car.right->mouseDown.Add([&downs] { ++downs; });
    gm->isGamePlaying = true;
    Frames(1);
    zone.Press();
    EXPECT_TRUE(car.right->isClicked);
    EXPECT_EQ(downs, 1);
    Frames(1);
    ASSERT_EQ(ActiveHook(), 1);  // flung sideways: nothing in reach
    zone.Release();
    EXPECT_FALSE(car.right->isClicked);
    EXPECT_EQ(ActiveHook(), -1);
    EXPECT_FALSE(car.grappling->_isDrawLine);
}

}  // namespace
