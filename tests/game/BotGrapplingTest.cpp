// The bot's hook: target choice, the throwing cone, the delay after every reset, the
// landing point, the start of the drift and the pause.
#include <gtest/gtest.h>

#include <cmath>

#include "BotTrackScene.h"
#include "engine/render/LineRenderer.h"

using namespace game;
using namespace tether::test;

namespace {

/// A point `distance` away from the origin at `yaw` degrees right of +z, `height` up.
engine::Vec3 At(float distance, float yaw, float height = 0.f) {
    return {distance * std::sin(engine::Radians(yaw)), height, distance * std::cos(engine::Radians(yaw))};
}

class BotGrapplingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        pool = &AddHookPool(*e);
    }

    /// A bot that stands still at the origin facing +z (no rigid body moves it).
    BotParts StandingBot(float reach = 28.f) { return AddBot(*e, {.rigidbody = false, .reach = reach}); }

    /// Frames, with the race paused, until the reset made on start has taken effect.
    void AfterStartReset(const BotParts& b) {
        e->Frame(kFrame);
        while (b.grappling->_isCanShot && e->GetTime().GameTime() < 1.0) e->Frame(kFrame);
        ASSERT_FALSE(b.grappling->_isCanShot);
    }

    bool HookOut(const BotParts& b) const {
        for (const auto& h : b.grappling->_hooks)
            if (h->ActiveSelf()) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    engine::GameObject* pool = nullptr;
};

TEST_F(BotGrapplingTest, MakesTwoRestingHooksOnStart) {
    BotParts b = StandingBot();
    e->Frame(kFrame);
    ASSERT_EQ(b.grappling->_hooks.size(), 2u);
    RunFor(*e, 0.25);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& hook = *b.grappling->_hooks[i];
        EXPECT_FALSE(hook.ActiveSelf());
        EXPECT_EQ(hook.Parent(), b.grappling->_hookParent.Get());
        EXPECT_EQ(hook.transform.Position(),
                  (i == 0 ? b.grappling->_leftHookPos : b.grappling->_rightHookPos)->transform.Position());
    }
}

// The throwing cone is 80° either side of the heading, measured in three dimensions.
TEST_F(BotGrapplingTest, ThrowsWithinEightyDegreesOnly) {
    struct Case {
        float yaw;
        float height;
        bool throws;
    };
    const Case cases[] = {{0.f, 0.f, true},     {80.f, 0.f, true},
                          {-80.f, 0.f, true},   {80.1f, 0.f, false},
                          {-80.1f, 0.f, false}, {0.f, 20.f * std::tan(engine::Radians(80.5f)), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " height " << c.height);
        SetUp();
        BotParts b = StandingBot(1000.f);
        AddGrapPoint(*e, At(20.f, c.yaw, c.height));
        AfterStartReset(b);
        gm->isGamePlaying = true;
        RunFor(*e, 1.2);  // past the delay after the reset made on start
        EXPECT_EQ(b.grappling->_isDrawLine, c.throws);
        EXPECT_EQ(HookOut(b), c.throws);
        if (c.throws) {
            // The hook of the point's side flies; it hangs below the pool.
            engine::GameObject& hook = *b.grappling->_hooks[c.yaw < 0.f ? 0 : 1];
            EXPECT_TRUE(hook.ActiveSelf());
            EXPECT_EQ(hook.Parent(), pool);
            EXPECT_TRUE(b.grappling->_isGrapped);
        }
    }
}

TEST_F(BotGrapplingTest, NoThrowWithinTheDelayAfterAReset) {
    BotParts b = StandingBot();
    AddGrapPoint(*e, At(20.f, 0.f));
    AfterStartReset(b);
    const double startResetAt = e->GetTime().GameTime();
    gm->isGamePlaying = true;
    double thrownAt = -1.0;
    while (e->GetTime().GameTime() < startResetAt + 2.0 && thrownAt < 0.0) {
        e->Frame(kFrame);
        if (b.grappling->_isDrawLine) thrownAt = e->GetTime().GameTime();
    }
    // Allowed again 1 s after the reset; the throw comes in the next frame's check.
    EXPECT_NEAR(thrownAt - startResetAt, 1.0 + kFrame, 1e-6);

    // A reset while the hook holds: the next throw waits a full second again.
    b.grappling->StartRoutine(b.grappling->ResetHook());
    double resetDoneAt = -1.0;
    thrownAt = -1.0;
    while (e->GetTime().GameTime() < 5.0 && thrownAt < 0.0) {
        e->Frame(kFrame);
        if (resetDoneAt < 0.0 && !b.grappling->_isDrawLine) resetDoneAt = e->GetTime().GameTime();
        if (resetDoneAt >= 0.0 && b.grappling->_isDrawLine) thrownAt = e->GetTime().GameTime();
    }
    ASSERT_GE(resetDoneAt, 0.0);
    EXPECT_NEAR(thrownAt - resetDoneAt, 1.0 + kFrame, 1e-6);
}

TEST_F(BotGrapplingTest, TargetIsTheNearestPointInReachTheFirstOfEquals) {
    BotParts b = StandingBot(20.f);
    engine::GameObject& first = AddGrapPoint(*e, engine::Vec3(0.f, 0.f, -20.f));  // exactly at reach, behind
    AddGrapPoint(*e, engine::Vec3(20.f, 0.f, 0.f));                               // just as near
    AddGrapPoint(*e, engine::Vec3(0.f, 0.f, 20.01f));                             // out of reach
    gm->isGamePlaying = true;
    e->Frame(kFrame);
    EXPECT_EQ(b.grappling->grapPoint.Get(), &first);
    engine::GameObject& nearer = AddGrapPoint(*e, engine::Vec3(-5.f, 0.f, -5.f));
    b.grappling->_grapPoints.emplace_back(&nearer);
    e->Frame(kFrame);
    EXPECT_EQ(b.grappling->grapPoint.Get(), &nearer);
}

// The landing point is where the aiming ray meets the point's collider (layer 3); with
// no collider to meet, the hook flies to the point itself.
TEST_F(BotGrapplingTest, HookLandsOnTheRaysHitOrOnThePointItself) {
    for (bool collider : {true, false}) {
        SCOPED_TRACE(collider);
        SetUp();
        BotParts b = StandingBot();
        engine::GameObject& point = AddGrapPoint(*e, engine::Vec3(0.f, 0.5f, 20.f), collider);
        AddBox(*e, "Wall", engine::Vec3(0.f, 0.5f, 10.f), engine::Vec3(1.f),
               0);  // not on layer 3: rays pass it
        AfterStartReset(b);
        gm->isGamePlaying = true;
        RunFor(*e, 1.2);
        ASSERT_TRUE(b.grappling->_isGrapped);
        engine::Vec3 expected =
            point.transform.Position() - (collider ? engine::Vec3(0.f, 0.f, 0.5f) : engine::Vec3(0.f));
        EXPECT_NEAR(glm::distance(b.grappling->targetPos, expected), 0.f, 0.05f);
        EXPECT_NEAR(glm::distance(b.grappling->_hooks[1]->transform.Position(), b.grappling->targetPos), 0.f,
                    1e-3f);
    }
}

TEST_F(BotGrapplingTest, FlightLastsFiveFrameTimes) {
    BotParts b = StandingBot();
    AddGrapPoint(*e, At(20.f, 10.f));
    AfterStartReset(b);
    gm->isGamePlaying = true;
    while (!b.grappling->_isDrawLine && e->GetTime().GameTime() < 2.0) e->Frame(kFrame);
    int frames = 0;
    while (!b.grappling->_isGrapped && frames < 20) {
        e->Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // 5 × 1/60 s, starting in the frame after the throw
}

TEST_F(BotGrapplingTest, DriftStartsOncePastTheClosestApproach) {
    BotParts b = StandingBot();
    AddGrapPoint(*e, engine::Vec3(10.f, 0.f, 10.f));
    AfterStartReset(b);
    gm->isGamePlaying = true;
    RunFor(*e, 1.2);
    ASSERT_TRUE(b.grappling->_isGrapped);
    // Drive the bot by hand along +z past the point (closest at z = 10).
    float z = 0.f;
    while (z < 9.5f) {
        z += 1.f;
        b.root->transform.SetPosition(engine::Vec3(0.f, 0.f, z));
        e->Frame(kFrame);
        EXPECT_FALSE(b.movement->_isSlinging) << "at z " << z;
    }
    b.root->transform.SetPosition(engine::Vec3(0.f, 0.f, 11.f));
    e->Frame(kFrame);
    EXPECT_TRUE(b.movement->_isSlinging);
}

TEST_F(BotGrapplingTest, NothingIsAimedWhileThePauseLastsAndAHookOutStaysOut) {
    BotParts b = StandingBot();
    AddGrapPoint(*e, At(20.f, 0.f));
    RunFor(*e, 2.0);
    EXPECT_FALSE(b.grappling->_isDrawLine);
    EXPECT_FALSE(b.grappling->grapPoint);

    auto& rope = b.root->AddComponent<engine::LineRenderer>();
    b.grappling->_lineRenderer = &rope;
    gm->isGamePlaying = true;
    RunFor(*e, 0.5);
    ASSERT_TRUE(b.grappling->_isGrapped);
    gm->isGamePlaying = false;
    RunFor(*e, 1.0);
    EXPECT_TRUE(b.grappling->_isGrapped);
    EXPECT_EQ(rope.PositionCount(), 2);
    EXPECT_EQ(rope.GetPosition(1), b.grappling->_hooks[1]->transform.Position());
    EXPECT_EQ(rope.GetPosition(0), b.grappling->_rightHookPos->transform.Position());

    b.grappling->StartRoutine(b.grappling->ResetHook());
    RunFor(*e, 0.25);
    EXPECT_EQ(rope.PositionCount(), 0);
    EXPECT_FALSE(HookOut(b));
}

TEST_F(BotGrapplingTest, PushedBotStopsAiming) {
    BotParts b = StandingBot();
    AddGrapPoint(*e, At(20.f, 0.f));
    b.movement->_isPushed = true;
    gm->isGamePlaying = true;
    RunFor(*e, 2.0);
    EXPECT_FALSE(b.grappling->_isDrawLine);
}

}  // namespace
