// A bot's driving: held, straight ahead with the heading snap, the drift and its end,
// the push by the player's hook, braking after the finish and death.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BotTrackScene.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioController.h"
#include "game/grappling/Grappling.h"

using namespace game;
using namespace tether::test;

namespace {

float YawOf(const engine::GameObject& o) {
    return o.transform.EulerAngles().y;
}

class BotMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        AddHookPool(*e);
    }

    /// With the race still paused, lets the reset made on start run (within 0.2 s): it
    /// would end a drift begun before it.
    void Settle() { RunFor(*e, 0.25, kStepFrame); }

    /// Holds the hook on `point` as a landed throw would, and starts the drift.
    void HoldAndSling(BotParts& b, engine::GameObject& point) {
        b.grappling->grapPoint = &point;
        b.grappling->_isGrapped = true;
        b.grappling->_isDrawLine = true;
        b.movement->_isSlinging = true;
    }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
};

TEST_F(BotMovementTest, StandsStillWithItsEngineMutedBeforeTheStart) {
    BotParts b = AddBot(*e);
    e->Frame(kFrame);
    b.rb->SetVelocity(engine::Vec3(0.f, 0.f, 5.f));
    for (int i = 0; i < 10; ++i) e->Frame(kStepFrame);
    EXPECT_EQ(b.rb->Velocity(), engine::Vec3(0.f));
    EXPECT_EQ(b.root->transform.Position(), engine::Vec3(0.f));
}

TEST_F(BotMovementTest, DrivesAlongItsHeadingAtCruisingSpeed) {
    BotParts b = AddBot(*e, {.yaw = 90.f});
    gm->isGamePlaying = true;
    RunFor(*e, 3.0);
    // Capped at 17 before each step; the step then adds the force's 17 N × 0.02 s on 1 kg.
    engine::Vec3 v = b.rb->Velocity();
    EXPECT_NEAR(glm::length(v), 17.34f, 1e-3f);
    EXPECT_NEAR(v.x, 17.34f, 1e-3f);  // heading 90° is +x
    EXPECT_GT(b.root->transform.Position().x, 10.f);
}

// The heading eases to the nearest multiple of 90° while a grapple point is in reach (a
// remainder of exactly 45° goes down); with none in reach it is left alone.
TEST_F(BotMovementTest, HeadingSnapsToTheNearestAxis) {
    struct Case {
        float yaw;
        bool pointInReach;
        float target;
    };
    const Case cases[] = {{44.9f, true, 0.f},
                          {45.f, true, 0.f},
                          {45.1f, true, 90.f},
                          {350.f, true, 360.f},
                          {44.9f, false, 44.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "yaw " << c.yaw << (c.pointInReach ? "" : " (no point in reach)"));
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        AddHookPool(*e);
        BotParts b = AddBot(*e, {.yaw = c.yaw, .reach = 1000.f});
        // Far behind the bot: in reach, but never within the throwing cone.
        engine::Vec3 behind = -b.root->transform.Forward() * 600.f;
        if (c.pointInReach)
            AddGrapPoint(*e, behind);
        else
            AddGrapPoint(*e, behind * 10.f);
        gm->isGamePlaying = true;
        e->Frame(kStepFrame);  // the first frame picks the target after its physics step
        float before = YawOf(*b.root);
        EXPECT_NEAR(before, c.yaw, 1e-3f);
        e->Frame(kStepFrame);
        float after = YawOf(*b.root);
        float wanted = engine::DeltaAngle(before, c.target);
        float moved = engine::DeltaAngle(before, after);
        if (std::fabs(wanted) < 1e-3f) {
            EXPECT_NEAR(moved, 0.f, 1e-4f);
        } else {
            EXPECT_GT(moved * wanted, 0.f) << "moved " << moved << " toward " << wanted;
            EXPECT_LT(std::fabs(moved), std::fabs(wanted));
        }
        for (int i = 0; i < 100; ++i) e->Frame(kStepFrame);
        EXPECT_NEAR(engine::DeltaAngle(c.target, YawOf(*b.root)), 0.f, 0.01f);
        EXPECT_FALSE(b.grappling->_isDrawLine);
    }
}

/// Four walls around the scene: with a long enough look-ahead the drift never ends.
void AddRoom(engine::Engine& e, float half) {
    AddBox(e, "Wall", engine::Vec3(0.f, 0.f, half), engine::Vec3(2.f * half, 4.f, 1.f));
    AddBox(e, "Wall", engine::Vec3(0.f, 0.f, -half), engine::Vec3(2.f * half, 4.f, 1.f));
    AddBox(e, "Wall", engine::Vec3(half, 0.f, 0.f), engine::Vec3(1.f, 4.f, 2.f * half));
    AddBox(e, "Wall", engine::Vec3(-half, 0.f, 0.f), engine::Vec3(1.f, 4.f, 2.f * half));
}

TEST_F(BotMovementTest, DriftOrbitsThePointAtEightyFiveDegreesPerSecondAndRestoresSpeedAfter) {
    BotParts b = AddBot(*e);
    b.movement->_fieldOfView = 1000.f;
    engine::GameObject& point = AddGrapPoint(*e, engine::Vec3(12.f, 0.f, 0.f));
    AddRoom(*e, 100.f);
    Settle();
    gm->isGamePlaying = true;
    b.rb->SetVelocity(engine::Vec3(0.f, 0.f, 17.f));
    HoldAndSling(b, point);
    for (int i = 0; i < 10; ++i) e->Frame(kStepFrame);
    EXPECT_TRUE(b.movement->_isSlinging);
    EXPECT_EQ(b.movement->side, 1);
    EXPECT_NEAR(YawOf(*b.root), 17.f, 1e-2f);  // 10 steps of 1.7°
    EXPECT_NEAR(glm::distance(b.root->transform.Position(), point.transform.Position()), 12.f, 1e-3f);
    EXPECT_NEAR(b.movement->_saveVelocity, 17.f, 1e-3f);
    EXPECT_EQ(b.rb->Velocity(), engine::Vec3(0.f));

    // The body leans into the turn until its yaw reaches the limit, then holds it while
    // the orbit goes on.
    for (int i = 0; i < 60; ++i) e->Frame(kStepFrame);
    float lean = b.car->transform.LocalRotation().y;
    EXPECT_GE(lean, 0.4f);
    EXPECT_LT(lean, 0.4f + 0.02f);
    float yaw = YawOf(*b.root);
    for (int i = 0; i < 10; ++i) e->Frame(kStepFrame);
    EXPECT_FLOAT_EQ(b.car->transform.LocalRotation().y, lean);
    EXPECT_NEAR(engine::DeltaAngle(yaw, YawOf(*b.root)), 17.f, 1e-2f);

    b.movement->_isSlinging = false;
    b.grappling->_isGrapped = false;
    e->Frame(kStepFrame);
    EXPECT_EQ(b.movement->side, 0);
    EXPECT_NEAR(glm::length(b.rb->Velocity()), 17.34f, 1e-3f);  // full speed at once, plus one step's force
    EXPECT_FLOAT_EQ(b.movement->_saveVelocity, 0.f);
}

/// Reads the bot's drift flag in each physics step, after the bot's own step.
struct SlingProbe : engine::Component {
    BotMovement* bot = nullptr;
    std::vector<bool> seen;
    void OnFixedUpdate() override { seen.push_back(bot->_isSlinging); }
};

// The look-ahead ray from the body ends the drift unless a wall, the player or a bot lies
// within 40 units straight ahead; triggers count like any other object.
TEST_F(BotMovementTest, DriftEndsAsSoonAsTheWayAheadIsClear) {
    struct Case {
        const char* tag;  // null: nothing ahead
        float distance;   // from the body to the near face
        bool trigger;
        bool goesOn;
    };
    const Case cases[] = {
        {"GrapPoint", 20.f, false, false}, {"Wall", 39.9f, false, true}, {"Wall", 40.1f, false, false},
        {"Player", 30.f, false, true},     {"Bot", 30.f, false, true},   {"Waypoint", 30.f, true, false},
        {nullptr, 0.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.tag ? c.tag : "nothing") << " at " << c.distance);
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        AddHookPool(*e);
        BotParts b = AddBot(*e);
        engine::GameObject& point = AddGrapPoint(*e, engine::Vec3(2.f, 0.f, 0.f), false);
        if (c.tag)
            AddBox(*e, c.tag, engine::Vec3(0.f, 0.f, c.distance + 0.5f), engine::Vec3(60.f, 4.f, 1.f),
                   std::string(c.tag) == "GrapPoint" ? 3 : 0, c.trigger);
        SlingProbe& probe = e->CreateObject("Probe").AddComponent<SlingProbe>();
        probe.bot = b.movement;
        Settle();
        gm->isGamePlaying = true;
        HoldAndSling(b, point);
        probe.seen.clear();
        e->Frame(kStepFrame);
        ASSERT_EQ(probe.seen.size(), 1u);
        EXPECT_EQ(probe.seen[0], c.goesOn);
        if (!c.goesOn) {
            RunFor(*e, 0.25, kStepFrame);  // the reset routine waits at most 0.2 s
            EXPECT_FALSE(b.grappling->_isGrapped);
            EXPECT_FALSE(b.movement->_isSlinging);
        }
    }
}

TEST_F(BotMovementTest, TheBotsOwnSensorAheadDoesNotHoldTheDrift) {
    BotParts b = AddBot(*e);
    engine::GameObject& sensor = e->CreateObject("Sensor", &b.root->transform);
    sensor.transform.SetLocalPosition(engine::Vec3(0.f, 0.f, 4.f));
    auto& box = sensor.AddComponent<engine::BoxCollider>();
    box.size = engine::Vec3(2.f, 1.f, 1.f);
    box.isTrigger = true;
    engine::GameObject& point = AddGrapPoint(*e, engine::Vec3(2.f, 0.f, 0.f), false);
    SlingProbe& probe = e->CreateObject("Probe").AddComponent<SlingProbe>();
    probe.bot = b.movement;
    Settle();
    gm->isGamePlaying = true;
    HoldAndSling(b, point);
    probe.seen.clear();
    e->Frame(kStepFrame);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_FALSE(probe.seen[0]);
}

/// The player's car as far as a push needs it: its hook, its Grappling and its sounds.
struct PlayerHook {
    engine::GameObject* car = nullptr;
    engine::GameObject* hook = nullptr;
    engine::SphereCollider* collider = nullptr;
    Grappling* grappling = nullptr;
    engine::AudioSource* hit = nullptr;
};

PlayerHook AddPlayerWithHook(engine::Engine& e, const engine::Vec3& hookAt) {
    PlayerHook p;
    p.car = &Dormant(e, "Player");
    p.car->SetTag(Constants::Tags::PLAYER);
    p.car->transform.SetPosition(hookAt + engine::Vec3(0.f, 0.f, -20.f));
    p.grappling = &p.car->AddComponent<Grappling>();
    auto& audio = p.car->AddComponent<AudioController>();
    p.hit = &p.car->AddComponent<engine::AudioSource>();
    p.hit->SetClip(engine::AudioClip::FromFloat(std::vector<float>(4410, 0.1f), 44100, "hit"));
    audio._hit = p.hit;
    p.hook = &e.CreateObject("Hook", &p.car->transform);
    p.hook->SetTag(Constants::Tags::PLAYER_HOOK);
    p.hook->transform.SetPosition(hookAt);
    p.collider = &p.hook->AddComponent<engine::SphereCollider>();
    p.collider->isTrigger = true;
    Wake(*p.car);
    return p;
}

// A hook that comes from the bot's right turns it 45° to the left, from its left 45° to
// the right; only the first push counts.
TEST_F(BotMovementTest, PushTurnsTheBotAwayFromTheHookOnce) {
    struct Case {
        float hookX;
        float yaw;
    };
    for (const Case& c : {Case{3.f, 315.f}, Case{-3.f, 45.f}}) {
        SCOPED_TRACE(c.hookX);
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        engine::GameObject& pool = AddHookPool(*e);
        BotParts b = AddBot(*e);
        b.body->material.friction = 0.f;
        e->Frame(kFrame);
        engine::GameObject& hook = e->CreateObject("Hook", &pool.transform);
        hook.SetTag(Constants::Tags::PLAYER_HOOK);
        hook.transform.SetPosition(engine::Vec3(c.hookX, 0.f, 0.f));
        auto& collider = hook.AddComponent<engine::SphereCollider>();
        collider.isTrigger = true;

        b.movement->OnTriggerEnter(collider);
        EXPECT_TRUE(b.movement->_isPushed);
        EXPECT_EQ(b.body->material, engine::PhysicsMaterial{});
        RunFor(*e, 0.55);
        EXPECT_NEAR(engine::DeltaAngle(c.yaw, YawOf(*b.root)), 0.f, 1e-3f);

        hook.transform.SetPosition(engine::Vec3(-c.hookX, 0.f, 0.f));
        b.movement->OnTriggerEnter(collider);
        RunFor(*e, 0.55);
        EXPECT_NEAR(engine::DeltaAngle(c.yaw, YawOf(*b.root)), 0.f, 1e-3f);
    }
}

TEST_F(BotMovementTest, OtherCollidersDoNotPush) {
    BotParts b = AddBot(*e);
    e->Frame(kFrame);
    engine::GameObject& wall = AddBox(*e, "Hook", engine::Vec3(3.f, 0.f, 0.f), engine::Vec3(1.f), 0, true);
    b.movement->OnTriggerEnter(*wall.GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(b.movement->_isPushed);
}

TEST_F(BotMovementTest, SidewaysHookAnswersAPushHintOnceAndComesBackEveryTime) {
    BotParts b = AddBot(*e);
    PlayerHook p = AddPlayerWithHook(*e, engine::Vec3(3.f, 0.f, 0.f));
    EventCounter& congrats = e->CreateObject("Congrats").AddComponent<EventCounter>();
    EventManager::AddShowCongrats(engine::Delegate::Bind<&EventCounter::Count>(&congrats));
    gm->isGamePlaying = false;
    gm->isHintEnable = true;
    e->Frame(kFrame);

    for (int touch = 0; touch < 2; ++touch) {
        SCOPED_TRACE(touch);
        p.grappling->_isDrawLine = true;
        p.hit->Stop();
        b.movement->OnTriggerEnter(*p.collider);
        EXPECT_TRUE(p.hit->IsPlaying());
        EXPECT_FALSE(p.grappling->_isDrawLine);  // the hook was reset
        EXPECT_EQ(congrats.count, 1);
        EXPECT_TRUE(gm->isGamePlaying);
        EXPECT_FALSE(gm->isHintEnable);
    }
}

TEST_F(BotMovementTest, HookOnItsWayToAPointPushesWithoutAnsweringTheHint) {
    BotParts b = AddBot(*e);
    engine::GameObject& pool = *e->FindWithTag(Constants::Tags::HOOK_POOL);
    EventCounter& congrats = e->CreateObject("Congrats").AddComponent<EventCounter>();
    EventManager::AddShowCongrats(engine::Delegate::Bind<&EventCounter::Count>(&congrats));
    gm->isHintEnable = true;
    e->Frame(kFrame);
    engine::GameObject& hook = e->CreateObject("Hook", &pool.transform);
    hook.SetTag(Constants::Tags::PLAYER_HOOK);
    auto& collider = hook.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    b.movement->OnTriggerEnter(collider);
    EXPECT_TRUE(b.movement->_isPushed);
    EXPECT_EQ(congrats.count, 0);
    EXPECT_TRUE(gm->isHintEnable);
}

TEST_F(BotMovementTest, PushedBotDrivesOnItsNewHeadingWithoutSnapping) {
    BotParts b = AddBot(*e, {.reach = 1000.f});
    AddGrapPoint(*e, engine::Vec3(0.f, 0.f, -600.f));
    gm->isGamePlaying = true;
    e->Frame(kFrame);
    engine::GameObject& hook =
        e->CreateObject("Hook", &e->FindWithTag(Constants::Tags::HOOK_POOL)->transform);
    hook.SetTag(Constants::Tags::PLAYER_HOOK);
    hook.transform.SetPosition(engine::Vec3(3.f, 0.f, 0.f));
    auto& collider = hook.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    b.movement->OnTriggerEnter(collider);
    RunFor(*e, 1.5);
    EXPECT_NEAR(engine::DeltaAngle(315.f, YawOf(*b.root)), 0.f, 1e-3f);
    engine::Vec3 v = b.rb->Velocity();
    EXPECT_NEAR(glm::length(v), 17.34f, 1e-2f);
    EXPECT_LT(v.x, -1.f);  // off to the left of its old heading
}

TEST_F(BotMovementTest, BrakesAfterTheFinishAndStopsDeadBelowTwo) {
    BotParts b = AddBot(*e);
    e->Frame(kFrame);
    gm->isGamePlaying = true;
    gm->isGameFinished = true;
    b.rb->SetVelocity(engine::Vec3(0.f, 0.f, 17.f));
    e->Frame(kStepFrame);
    EXPECT_NEAR(b.rb->Speed(), 16.32f, 1e-4f);
    float last = b.rb->Speed();
    int steps = 1;
    while (b.rb->Speed() > 0.f && steps < 200) {
        e->Frame(kStepFrame);
        ++steps;
        float now = b.rb->Speed();
        if (now > 0.f) {
            EXPECT_GE(now, 2.f);
            EXPECT_NEAR(now, last * 0.96f, 1e-4f);
        }
        last = now;
    }
    EXPECT_EQ(b.rb->Velocity(), engine::Vec3(0.f));
    EXPECT_EQ(steps, 1 + static_cast<int>(std::ceil(std::log(2.f / 16.32f) / std::log(0.96f))));
}

TEST_F(BotMovementTest, DeathHoldsTheBotForGoodAndMayBeRepeated) {
    BotParts b = AddBot(*e);
    gm->isGamePlaying = true;
    RunFor(*e, 0.5);
    EXPECT_TRUE(b.movement->GetLifeState());
    b.movement->Death();
    b.movement->Death();
    EXPECT_FALSE(b.movement->GetLifeState());
    e->Frame(kStepFrame);
    EXPECT_EQ(b.rb->Velocity(), engine::Vec3(0.f));
}

}  // namespace
