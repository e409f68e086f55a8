// Drift and crash effects: where each copy is placed and how the switches behave.
#include <gtest/gtest.h>

#include "HeadlessGameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/CarInfo.h"
#include "game/effects/DriftVisualSystem.h"

using namespace game;
using namespace tether::test;
using engine::Vec3;

namespace {

/// A particle template: one burst of 10 long-lived particles per 5 s cycle, or a steady
/// 60 per second of short-lived ones; with a child system below it.
engine::Template Particles(bool burst) {
    // The lambda takes burst by value because it outlives this call: it is kept inside the
    // returned template and run when a copy is made.
    return {[burst](engine::Engine& en) -> engine::GameObject& {
        engine::GameObject& root = en.CreateObject("effect");
        engine::GameObject& child = en.CreateObject("effect child", &root.transform);
        // Root and child get the same settings, so a test can read from the child's own particle
        // count whether a switch on the root also reached the system below it.
        for (engine::GameObject* o : {&root, &child}) {
            auto& p = o->AddComponent<engine::ParticleSystem>();
            p.duration = 5.f;
            // The 10 s lifetime of a burst particle is longer than the 5 s cycle, so a particle
            // emitted at time 0 is still counted when the smoke test ends, and a second burst
            // could not hide behind the death of the first.
            p.startLifetime = burst ? 10.f : 0.5f;
            p.rateOverTime = burst ? 0.f : 60.f;
            if (burst) p.bursts.push_back({0.f, 10});
        }
        // This is far from the car, so a copy that kept the placement would miss the local
        // positions expected in PlacementTest by a wide margin.
        root.transform.SetPosition(Vec3(50.f, 50.f, 50.f));  // the template's own placement
        return root;
    }};
}

// The trail object gets no position or scale here, so the placement and the 0.3 scale checked in
// PlacementTest must come from the system under test.
engine::Template Trail() {
    return {[](engine::Engine& en) -> engine::GameObject& {
        engine::GameObject& o = en.CreateObject("trail");
        o.AddComponent<engine::TrailRenderer>();
        return o;
    }};
}

// Adds a child with a box mesh and a renderer. The position is local to the parent and the size
// gives full edge lengths, which is what the expected values are worked out from: the 0.6 of a
// wheel, the 2 and the 4 of the body.
engine::GameObject& Part(engine::Engine& en, const char* name, engine::GameObject& parent, Vec3 at,
                         Vec3 size) {
    engine::GameObject& o = en.CreateObject(name, &parent.transform);
    o.transform.SetLocalPosition(at);
    o.AddComponent<engine::MeshFilter>().mesh = engine::MeshBuilder::Box(size);
    o.AddComponent<engine::MeshRenderer>();
    return o;
}

// Tells MakeCar which optional templates to hand over. The two smoke templates are not listed
// because each car gets them. MissingCase fills this struct by position, so the order trail,
// explode, fire matters.
struct Templates {
    bool trail = true, explode = true, fire = true;
};

class DriftVisualSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs its checks on
        // an engine without a render system.
        ASSERT_NE(e->FindSystem<engine::RenderSystem>(), nullptr);
    }
    /// A car whose body is 2 high and 4 long, standing with its model origin at `height`,
    /// with back wheels 0.6 high.
    DriftVisualSystem& MakeCar(float height, Templates t = {}) {
        car = &e->CreateObject("car");
        // The x of 3 and the z of 7 are not 0 on purpose of the checks: a world position stored
        // where a local one belongs would carry them into the result.
        car->transform.SetPosition(Vec3(3.f, height, 7.f));
        model = &e->CreateObject("model", &car->transform);
        body = &Part(*e, "body", *model, Vec3(0.f, 1.f, 0.f), Vec3(1.8f, 2.f, 4.f));
        left = &Part(*e, "wheel BL", *model, Vec3(-1.f, 0.3f, -1.4f), Vec3(0.3f, 0.6f, 0.6f));
        right = &Part(*e, "wheel BR", *model, Vec3(1.f, 0.3f, -1.4f), Vec3(0.3f, 0.6f, 0.6f));
        // The CarInfo sits on the model, one level below the car that gets the DriftVisualSystem.
        // MakeCar does not connect the two; the system has to find it, as PlacementTest asserts
        // through _carInfo.
        auto& info = model->AddComponent<CarInfo>();
        info.wheelBackLeft = left;
        info.wheelBackRight = right;
        info.car = body->GetComponent<engine::MeshRenderer>();
        // The templates have to be set between adding the component and the first frame, because
        // the start callback in that frame makes the copies from them. A template assigned later
        // would leave its effect out.
        auto& dvs = car->AddComponent<DriftVisualSystem>();
        dvs._smokeTemplate = Particles(true);
        dvs._crashSmokeTemplate = Particles(true);
        if (t.explode) dvs._crashExplodeTemplate = Particles(true);
        if (t.fire) dvs._crashFireTemplate = Particles(true);
        if (t.trail) dvs._trailTemplate = Trail();
        e->Frame(kFrame);  // on start
        return dvs;
    }
    // Compares axis by axis with a tolerance of 0.0001. The checks are not fatal, so a miss in x
    // still lets y and z report, and the label names the effect because a failure is reported at
    // the line in this helper.
    static void ExpectNear(Vec3 a, Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
    static engine::GameObject* ParentOf(const engine::Component* c) { return c->Object().Parent(); }

    std::unique_ptr<engine::Engine> e;
    // These point into objects held by the engine and do not own them, so they are valid only as
    // long as e lives. MakeCar fills all five.
    engine::GameObject *car = nullptr, *model = nullptr, *body = nullptr, *left = nullptr, *right = nullptr;
};

// The parameter is the height of the model. At 0 a formula that forgets the height gives the same
// numbers as one that adds it, so the second value, 0.5, is what tells them apart.
class PlacementTest : public DriftVisualSystemTest, public ::testing::WithParamInterface<float> {};

TEST_P(PlacementTest, EffectsArePlacedFromTheWheelsAndTheBodyBox) {
    const float h = GetParam();
    DriftVisualSystem& dvs = MakeCar(h);
    // The rest of the test depends on this link, since the wheels and the body are reached through
    // the CarInfo; hence the fatal check.
    ASSERT_EQ(dvs._carInfo.Get(), model->GetComponent<CarInfo>());
    // The expected local position contains a world height. For h = 0.5 it is 1.5, and under a
    // model that itself stands at 0.5 the crash smoke ends up at world height 2.0.
    const float y = h + 1.f;  // the model's world height plus half the body's height
    // Dividing by 1.9 instead of 2 gives about 2.105, a little more than half the body's length of
    // 4, so the effects sit just beyond its ends.
    const float end = 4.f / 1.9f;

    ASSERT_EQ(dvs._crashSmokes.size(), 2u);
    // Index 0 is the end at negative z, the side of the back wheels at z = -1.4, and index 1 is
    // the opposite end.
    ExpectNear(dvs._crashSmokes[0]->GetTransform().LocalPosition(), Vec3(0.f, y, -end), "crash smoke 0");
    ExpectNear(dvs._crashSmokes[1]->GetTransform().LocalPosition(), Vec3(0.f, y, end), "crash smoke 1");
    EXPECT_EQ(ParentOf(dvs._crashSmokes[0].Get()), model);
    EXPECT_EQ(ParentOf(dvs._crashSmokes[1].Get()), model);

    ASSERT_TRUE(dvs._fire);
    // The numbers equal those of crash smoke 1, but the parent is the body, whose origin is 1
    // above the model's, so the fire stands 1 higher in the world.
    ExpectNear(dvs._fire->GetTransform().LocalPosition(), Vec3(0.f, y, end), "fire");
    EXPECT_EQ(ParentOf(dvs._fire.Get()), body);
    // The fire waits as an inactive object, unlike the other effects, which are active but not
    // playing. Switching the object on is what lights it.
    EXPECT_FALSE(dvs._fire->Object().ActiveSelf());

    ASSERT_TRUE(dvs._explode);
    // For the two heights this is 3.0 and 3.5, measured from the body's origin.
    ExpectNear(dvs._explode->GetTransform().LocalPosition(), Vec3(0.f, h + 3.f, 0.f), "explosion");  // Yd = h
    ExpectNear(dvs._explode->GetTransform().LocalScale(), Vec3(7.f), "explosion scale");
    EXPECT_EQ(ParentOf(dvs._explode.Get()), body);

    ASSERT_EQ(dvs._smokes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine::ParticleSystem* smoke = dvs._smokes[static_cast<size_t>(i)].Get();
        // The order of the lists is part of the contract: index 0 belongs to the left back wheel
        // and index 1 to the right one, for smokes and trails alike.
        EXPECT_EQ(ParentOf(smoke), i == 0 ? left : right);
        ExpectNear(smoke->GetTransform().LocalPosition(), Vec3(0.f), "smoke");
        ExpectNear(smoke->GetTransform().LocalScale(), Vec3(0.3f), "smoke scale");
        EXPECT_FALSE(smoke->IsPlaying());
    }
    ASSERT_EQ(dvs._trails.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine::TrailRenderer* trail = dvs._trails[static_cast<size_t>(i)].Get();
        engine::GameObject* wheel = i == 0 ? left : right;
        EXPECT_EQ(ParentOf(trail), wheel);
        const Vec3 w = wheel->transform.Position();
        // The trail is checked in world space because its height does not follow the car: it is
        // 0.4 for both parameters, while the wheel's centre is at 0.3 or 0.8. Only x and z come
        // from the wheel.
        ExpectNear(trail->GetTransform().Position(), Vec3(w.x, 0.4f, w.z), "trail");  // 0.6 / 1.5, absolute
        ExpectNear(trail->GetTransform().LocalScale(), Vec3(0.3f), "trail scale");
        EXPECT_FALSE(trail->emitting);
    }
    for (const auto& s : dvs._crashSmokes) EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(dvs._explode->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(ModelHeights, PlacementTest, ::testing::Values(0.f, 0.5f));

TEST_F(DriftVisualSystemTest, TurningTheSmokeOnEveryStepDoesNotRestartIt) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    for (int step = 0; step < 60; ++step) {
        // The call is repeated before each frame, so it has to leave a system that is already
        // playing alone.
        dvs.TurnOnSmoke();
        e->Frame(kFrame);
    }
    for (const auto& smoke : dvs._smokes) {
        EXPECT_TRUE(smoke->IsPlaying());
        // The burst is due at time 0 of a cycle, so a restart per call would emit it again. The
        // count covers a system's own particles: root and child report 10 each, not 20 together.
        EXPECT_EQ(smoke->ParticleCount(), 10u);  // one burst: the cycle was never restarted
        // The copy has one child, the one made by Particles, so the front of the list is that
        // child system.
        auto* child = smoke->Object().Children().front()->GetComponent<engine::ParticleSystem>();
        EXPECT_TRUE(child->IsPlaying());
        EXPECT_EQ(child->ParticleCount(), 10u);
    }
}

TEST_F(DriftVisualSystemTest, TurningTheSmokeOffStopsNewPuffsAndLetsTheOldOnesFade) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    // The live copy is changed from a burst to a steady stream before it is turned on, because
    // particles that last 10 s would not fade within this test. The child keeps its burst and is
    // not looked at.
    dvs._smokes[0]->bursts.clear();
    dvs._smokes[0]->rateOverTime = 60.f;
    dvs._smokes[0]->startLifetime = 0.5f;
    dvs.TurnOnSmoke();
    for (int frame = 0; frame < 20; ++frame) e->Frame(kFrame);
    dvs.TurnOffSmoke();
    // The count is taken before another frame runs, which makes it the upper limit for what may
    // remain. One frame later a larger number would mean new puffs, and 0 would mean that the old
    // ones were cut off.
    const size_t puffs = dvs._smokes[0]->ParticleCount();
    ASSERT_GT(puffs, 0u);
    e->Frame(kFrame);
    EXPECT_FALSE(dvs._smokes[0]->IsPlaying());
    EXPECT_GT(dvs._smokes[0]->ParticleCount(), 0u);
    EXPECT_LE(dvs._smokes[0]->ParticleCount(), puffs);
    // These frames have to cover more than the 0.5 s lifetime set above, so that even the youngest
    // puff has expired.
    for (int frame = 0; frame < 40; ++frame) e->Frame(kFrame);
    EXPECT_EQ(dvs._smokes[0]->ParticleCount(), 0u);
}

TEST_F(DriftVisualSystemTest, TheExplosionAndTheFireStartOnceAndTheCrashSmokesKeepPlaying) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    // The smoke has not been on yet, so this also covers turning it off from its resting state.
    dvs.TurnOffSmoke();
    dvs.TurnOnCrashEffects();
    EXPECT_TRUE(dvs._isExplosionPlaying);
    EXPECT_TRUE(dvs._explode->IsPlaying());
    EXPECT_TRUE(dvs._fire->Object().ActiveSelf());
    EXPECT_TRUE(dvs._fire->IsPlaying());
    for (const auto& s : dvs._crashSmokes) EXPECT_TRUE(s->IsPlaying());

    // Stopping the blast and hiding the fire by hand makes a second start visible: if the next
    // call started them again, both would be back on. The crash smokes are not touched and must
    // still be playing.
    dvs._explode->Stop();
    dvs._fire->Object().SetActive(false);
    dvs.TurnOnCrashEffects();
    EXPECT_FALSE(dvs._explode->IsPlaying());
    EXPECT_FALSE(dvs._fire->Object().ActiveSelf());
    for (const auto& s : dvs._crashSmokes) EXPECT_TRUE(s->IsPlaying());
}

TEST_F(DriftVisualSystemTest, TurningTheCrashEffectsOffLeavesTheFireBurning) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    dvs.TurnOnCrashEffects();
    dvs.TurnOffCrashEffects();
    for (const auto& s : dvs._crashSmokes) EXPECT_FALSE(s->IsPlaying());
    // Turning off stops the smokes and the blast, but the fire stays active and the flag stays
    // set, so the state is not the one from before the crash.
    EXPECT_FALSE(dvs._explode->IsPlaying());
    EXPECT_TRUE(dvs._fire->Object().ActiveSelf());
    EXPECT_TRUE(dvs._isExplosionPlaying);
}

TEST_F(DriftVisualSystemTest, TrailsFollowTheSwitches) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    dvs.TurnOnTrail();
    // No frame runs between the switch and the check, because emitting has to change within the
    // call itself.
    for (const auto& t : dvs._trails) EXPECT_TRUE(t->emitting);
    dvs.TurnOffTrail();
    for (const auto& t : dvs._trails) EXPECT_FALSE(t->emitting);
}

// The last two fields say what must be on after TurnOnCrashEffects for the given set of templates.
struct MissingCase {
    Templates templates;
    bool explodes, burns;
};
class MissingTemplateTest : public DriftVisualSystemTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingTemplateTest, OptionalTemplatesMayBeLeftOut) {
    const MissingCase c = GetParam();
    DriftVisualSystem& dvs = MakeCar(0.f, c.templates);
    // Without a template the list is empty rather than filled with empty references, so the two
    // trail switches below have nothing to go through.
    EXPECT_EQ(dvs._trails.size(), c.templates.trail ? 2u : 0u);
    dvs.TurnOnTrail();
    dvs.TurnOffTrail();
    dvs.TurnOnCrashEffects();
    // The reference is empty when its template was left out, so it is tested before use, and "not
    // there" counts the same as "not playing".
    EXPECT_EQ(dvs._explode && dvs._explode->IsPlaying(), c.explodes);
    EXPECT_EQ(dvs._fire && dvs._fire->Object().ActiveSelf(), c.burns);
    // The crash smokes play in each case, so a missing blast or fire must not end the method
    // before it reaches them.
    for (const auto& s : dvs._crashSmokes) EXPECT_TRUE(s->IsPlaying());
}

// The inner braces read trail, explode, fire. The second row has a fire template and still expects
// no fire.
INSTANTIATE_TEST_SUITE_P(
    Templates, MissingTemplateTest,
    ::testing::Values(MissingCase{{false, true, true}, true, true},
                      MissingCase{{true, false, true}, false, false},  // only the blast lights the fire
                      MissingCase{{true, true, false}, true, false}));

TEST_F(DriftVisualSystemTest, SwitchingEffectsCreatesNothing) {
    DriftVisualSystem& dvs = MakeCar(0.f);
    // The count is taken after MakeCar, when the copies already exist, so a switch that made a new
    // copy would raise it.
    const size_t objects = e->ObjectCount();
    for (int step = 0; step < 50; ++step) {
        dvs.TurnOnSmoke();
        dvs.TurnOnTrail();
        e->Frame(kFrame);
        dvs.TurnOffSmoke();
        dvs.TurnOffTrail();
    }
    dvs.TurnOnCrashEffects();
    // A frame runs before the final count so that objects created in a callback rather than in the
    // switch itself would be counted too.
    e->Frame(kFrame);
    EXPECT_EQ(e->ObjectCount(), objects);
}

}  // namespace
