// Solid contacts: entry, stay and exit in order; the pairs that never report; materials;
// colliders leaving the world in the middle of a contact.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"

using namespace tether::test;

namespace {

// The crate has the body but no collider of its own; the touching box is its child `shell`. The
// ground therefore hears the name `shell`, while both the shell and the crate that owns the body
// hear `ground`.
TEST(Collision, EntryStayAndExitInOrderOnBothSidesAndTheBodysObject) {
    std::vector<std::string> log;
    PhysicsScene s;
    s.Ground().AddComponent<ContactLog>(log);
    GameObject& crate = s.engine.CreateObject("crate");
    crate.transform.SetPosition(Vec3(0.f, 1.f, 0.f));
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    crate.AddComponent<ContactLog>(log);
    s.Box("shell", Vec3(0.f, 1.f, 0.f), Vec3(1.f), 0, &crate.transform).AddComponent<ContactLog>(log);
    s.engine.CreateObject("idle", &crate.transform)
        .AddComponent<ContactLog>(log);  // no collider: hears nothing
    // A second log on the same object. If disabled components were called, the crate's entry would
    // be counted twice.
    ContactLog& off = crate.AddComponent<ContactLog>(log);
    off.SetEnabled(false);

    s.Seconds(2.0);  // falls and comes to rest
    EXPECT_EQ(Count(log, "ground:enter:shell"), 1);
    EXPECT_EQ(Count(log, "shell:enter:ground"), 1);
    EXPECT_EQ(Count(log, "crate:enter:ground"), 1);  // and not twice: the disabled log is silent
    EXPECT_GT(Count(log, "crate:stay:ground"), 20);
    EXPECT_EQ(Count(log, "crate:exit:ground"), 0);  // resting contact holds
    // The unit box rests with its centre half a unit above the ground's top at y = 0.
    EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.02f);

    // At 8 units/s upward, with gravity near 9.8, the crate is about 2 units up after 0.3 s. It
    // has clearly left the ground and has not come back, so exactly one exit is due.
    rb.SetVelocity(Vec3(0.f, 8.f, 0.f));
    s.Seconds(0.3);
    EXPECT_EQ(Count(log, "crate:exit:ground"), 1);
    EXPECT_EQ(Count(log, "ground:exit:shell"), 1);
    EXPECT_LT(IndexOf(log, "crate:enter:ground"), IndexOf(log, "crate:stay:ground"));
    EXPECT_LT(IndexOf(log, "crate:stay:ground"), IndexOf(log, "crate:exit:ground"));
    EXPECT_EQ(Count(log, "idle:enter:ground"), 0);
    // Within one step the ground speaks first (it entered the world first), then the shell, then its body.
    int g = IndexOf(log, "ground:enter:shell");
    EXPECT_EQ(log[g + 1], "shell:enter:ground");
    EXPECT_EQ(log[g + 2], "crate:enter:ground");
}

/// Drives its body forward with a force and a speed cap, as a car does.
class Drive : public Component {
public:
    void OnFixedUpdate() override {
        Rigidbody& rb = *Object().GetComponent<Rigidbody>();
        rb.AddForce(Vec3(0.f, 0.f, 17.f));
        // The cap rescales the velocity and keeps its direction. `normalize` is reached only above
        // 17, never with a zero vector.
        if (rb.Speed() > 17.f) rb.SetVelocity(glm::normalize(rb.Velocity()) * 17.f);
    }
};

/// Holds its body still each step, as a dead bot is held.
class Hold : public Component {
public:
    // The body stays dynamic and can still be pushed within a step; only its velocity is cleared
    // before each one.
    void OnFixedUpdate() override { Object().GetComponent<Rigidbody>()->SetVelocity(Vec3(0.f)); }
};

// The cars are 4 units long, so from centres 0 and 10 the player has a gap of 6 to close before it
// touches. After that it keeps pushing against a body that is stopped anew each step, the case
// where a contact is most likely to flicker.
TEST(Collision, CarPushingAHeldBodyStaysInOneContact) {
    std::vector<std::string> log;
    PhysicsScene s;
    s.Ground();
    auto car = [&](const char* name, float z) -> GameObject& {
        Rigidbody& rb = s.BodyBox(name, Vec3(0.f, 0.6f, z), Vec3(2.f, 1.2f, 4.f));
        // With rotation frozen the boxes cannot tip or turn, so only the solver's push could open
        // a gap between them.
        rb.constraints.freezeRotationX = rb.constraints.freezeRotationY = rb.constraints.freezeRotationZ =
            true;
        return rb.Object();
    };
    GameObject& player = car("player", 0.f);
    player.AddComponent<Drive>();
    player.AddComponent<ContactLog>(log);
    car("bot", 10.f).AddComponent<Hold>();
    s.Seconds(4.0);
    // The solver keeps the two at about zero gap: the contact must not blink.
    EXPECT_EQ(Count(log, "player:enter:bot"), 1);
    EXPECT_EQ(Count(log, "player:exit:bot"), 0);
    EXPECT_GT(Count(log, "player:stay:bot"), 100);
}

// The parameter says whether the wall is a body of its own or a group of static colliders; both
// must name the same child.
class ChildContacts : public ::testing::TestWithParam<bool> {};

TEST_P(ChildContacts, NameTheChildColliderThatTouches) {
    const bool otherIsBody = GetParam();
    std::vector<std::string> log;
    PhysicsScene s;
    Rigidbody& mover = s.BodyBox("mover", Vec3(0.f), Vec3(0.5f), false);
    // Both arms are child boxes of one moving body. The right one ends at x = 2.5, exactly where
    // `face` begins, so it is the first to touch when the body moves right. The left one trails
    // behind and never reaches the wall.
    s.Box("left", Vec3(-2.f, 0.f, 0.f), Vec3(1.f), 0, &mover.GetTransform());
    s.Box("right", Vec3(2.f, 0.f, 0.f), Vec3(1.f), 0, &mover.GetTransform());
    GameObject& wall = s.engine.CreateObject("wall");
    wall.transform.SetPosition(Vec3(4.f, 0.f, 0.f));
    // Without gravity and with its velocity cleared each step, the body stands in for a fixed
    // wall, so the two variants differ only in the kind of the other side.
    if (otherIsBody) {
        wall.AddComponent<Rigidbody>().useGravity = false;
        wall.AddComponent<Hold>();
    }
    s.Box("far", Vec3(6.f, 0.f, 0.f), Vec3(1.f), 0, &wall.transform);
    s.Box("face", Vec3(3.f, 0.f, 0.f), Vec3(1.f), 0, &wall.transform).AddComponent<ContactLog>(log);
    mover.SetVelocity(Vec3(2.f, 0.f, 0.f));
    s.Seconds(1.0);
    EXPECT_EQ(Count(log, "face:enter:right"), 1);
    for (const auto& line : log) EXPECT_EQ(line.find("left"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Others, ChildContacts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "body" : "static"; });

// A named scene in which boxes overlap or would meet, yet a rule keeps the pair from being
// reported. `build` tags with "Log" the objects that are to listen.
struct SilentCase {
    const char* name;
    std::function<void(PhysicsScene&)> build;
};

class SilentPairs : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentPairs, NeverReport) {
    std::vector<std::string> log;
    PhysicsScene s;
    GetParam().build(s);
    // Logs are attached after the scene is built but before the first step, so the first possible
    // contact would already be heard.
    for (GameObject* o : s.engine.FindAllWithTag("Log")) o->AddComponent<ContactLog>(log);
    s.Seconds(1.0);
    // The message is evaluated only when the check fails, so `front()` is never called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
    // The world must not track the pair either; an empty log alone would not show that.
    EXPECT_EQ(s.world.ContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SilentPairs,
    ::testing::Values(
        SilentCase{"twoStatics",
                   [](PhysicsScene& s) {
                       // These span -1 to 1 and -0.5 to 1.5 along x, so they overlap from the
                       // start. Silence comes from neither being a body, not from distance.
                       s.Box("a", Vec3(0.f), Vec3(2.f)).SetTag("Log");
                       s.Box("b", Vec3(0.5f, 0.f, 0.f), Vec3(2.f)).SetTag("Log");
                   }},
        SilentCase{"staticTriggerOnAStaticWall",
                   [](PhysicsScene& s) {
                       s.Box("a", Vec3(0.f), Vec3(2.f)).SetTag("Log");
                       GameObject& t = s.Box("b", Vec3(0.5f, 0.f, 0.f), Vec3(2.f));
                       t.GetComponent<BoxCollider>()->isTrigger = true;
                       t.SetTag("Log");
                   }},
        SilentCase{"twoCollidersOfOneBody",
                   [](PhysicsScene& s) {
                       // The body's own box overlaps a solid child and encloses a trigger child.
                       // Parts of one body never meet each other, and making one a trigger changes
                       // nothing.
                       Rigidbody& rb = s.BodyBox("a", Vec3(0.f), Vec3(2.f), false);
                       rb.Object().SetTag("Log");
                       s.Box("b", Vec3(0.5f, 0.f, 0.f), Vec3(2.f), 0, &rb.GetTransform()).SetTag("Log");
                       GameObject& t = s.Box("c", Vec3(0.f), Vec3(1.f), 0, &rb.GetTransform());
                       t.GetComponent<BoxCollider>()->isTrigger = true;
                       t.SetTag("Log");
                   }},
        SilentCase{"layersRuledOut",
                   [](PhysicsScene& s) {
                       s.world.SetLayerCollision(8, 9, false);
                       s.Box("ground", Vec3(0.f, -0.5f, 0.f), Vec3(20.f, 1.f, 20.f), 9).SetTag("Log");
                       // The box starts half a unit above the ground and falls to its level well
                       // within the second, so the pair really does come together.
                       Rigidbody& rb = s.BodyBox("a", Vec3(0.f, 1.f, 0.f), Vec3(1.f));
                       rb.Object().SetLayer(8);
                       rb.Object().SetTag("Log");
                   }},
        SilentCase{"layersRuledOutForOneChildOfABody",
                   [](PhysicsScene& s) {
                       // The body's other child is on a layer that meets the ground, far above it.
                       s.world.SetLayerCollision(8, 9, false);
                       s.Box("ground", Vec3(0.f, -0.5f, 0.f), Vec3(20.f, 1.f, 20.f), 9).SetTag("Log");
                       // The lower face is at -0.1, so the box overlaps the ground from the start.
                       // Layers have to be compared per collider: judged for the body as a whole,
                       // child `b` on layer 0 would let this pair through.
                       Rigidbody& rb = s.BodyBox("a", Vec3(0.f, 0.4f, 0.f), Vec3(1.f), false);
                       rb.Object().SetLayer(8);
                       rb.Object().SetTag("Log");
                       s.Box("b", Vec3(0.f, 5.f, 0.f), Vec3(1.f), 0, &rb.GetTransform()).SetTag("Log");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collision, LayerMatrixLetsBodiesPassThrough) {
    PhysicsScene s;
    s.world.SetLayerCollision(8, 9, false);
    // Asked with the layers swapped: one call to `SetLayerCollision` rules the pair out in both
    // directions.
    EXPECT_FALSE(s.world.LayersCollide(9, 8));
    EXPECT_TRUE(s.world.LayersCollide(8, 8));
    s.Box("ground", Vec3(0.f, -0.5f, 0.f), Vec3(20.f, 1.f, 20.f), 9);
    Rigidbody& ghost = s.BodyBox("ghost", Vec3(0.f, 1.f, 0.f), Vec3(1.f));
    // The layer is set after the body and its box were created, so the world has to honour a later
    // change too.
    ghost.Object().SetLayer(8);
    Rigidbody& crate = s.BodyBox("crate", Vec3(3.f, 1.f, 0.f), Vec3(1.f));
    // One body, two layers: its child on layer 0 hangs beside the ground, and the
    // child on layer 8 above the ground must not hold the body up.
    Rigidbody& mixed = s.BodyBox("mixed", Vec3(-3.f, 1.f, 0.f), Vec3(1.f));
    mixed.Object().SetLayer(8);
    s.Box("outrigger", Vec3(30.f, 1.f, 0.f), Vec3(1.f), 0, &mixed.GetTransform());
    s.Seconds(1.5);
    // Free fall for 1.5 s covers about 11 units, so -2 leaves a wide margin. The crate on layer 0
    // is the control: the same ground still holds it.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.f);
    EXPECT_LT(mixed.GetTransform().Position().y, -2.f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(Collision, ClearingAMaterialBringsBackTheDefaultFriction) {
    PhysicsScene s;
    GameObject& ground = s.Ground();
    ground.GetComponent<BoxCollider>()->material = PhysicsMaterial{0.f, 0.f};
    Rigidbody& slick = s.BodyBox("slick", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
    Rigidbody& cleared = s.BodyBox("cleared", Vec3(0.f, 0.5f, 5.f), Vec3(1.f));
    // Both boxes get zero friction first, so the difference later comes only from `ClearMaterial`.
    for (Rigidbody* rb : {&slick, &cleared}) rb->Object().GetComponent<BoxCollider>()->material = {0.f, 0.f};
    BoxCollider& box = *cleared.Object().GetComponent<BoxCollider>();
    box.ClearMaterial();
    EXPECT_EQ(box.material, PhysicsMaterial{});
    // Lets both boxes settle before they are given their speed, so the second that follows
    // measures sliding alone.
    s.Seconds(0.3);
    slick.SetVelocity(Vec3(5.f, 0.f, 0.f));
    cleared.SetVelocity(Vec3(5.f, 0.f, 0.f));
    s.Seconds(1.0);
    EXPECT_GT(slick.Speed(), 4.9f);  // friction 0 against 0
    // (0.6 + 0) / 2 = 0.3: about 2.9 units/s² of braking.
    EXPECT_LT(cleared.Speed(), 3.f);
    // Starting at 5, a second of that braking leaves about 2.1. The lower bound shows that the
    // ground's zero still counts, since 0.6 on both sides would have stopped the box.
    EXPECT_GT(cleared.Speed(), 1.f);
}

TEST(Collision, ColliderLeavingTheWorldDropsItsPairs) {
    std::vector<std::string> log;
    PhysicsScene s;
    GameObject& ground = s.Ground();
    ground.AddComponent<ContactLog>(log);
    Rigidbody& a = s.BodyBox("a", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
    Rigidbody& b = s.BodyBox("b", Vec3(3.f, 0.5f, 0.f), Vec3(1.f));
    s.Seconds(0.5);
    ASSERT_EQ(s.world.ContactCount(), 2u);

    // Two ways out of the world during a contact: a disabled collider, whose body stays, and a
    // destroyed object, which takes both along. Neither sends an exit to the ground; the pairs are
    // just dropped.
    a.Object().GetComponent<BoxCollider>()->SetEnabled(false);
    s.engine.Destroy(b.Object());
    s.Seconds(0.5);
    EXPECT_EQ(s.world.ContactCount(), 0u);
    EXPECT_EQ(Count(log, "ground:exit:a") + Count(log, "ground:exit:b"), 0);
    // The one body left is `a`, which keeps simulating without its collider.
    EXPECT_EQ(s.world.BodyCount(), 1u);
    EXPECT_EQ(s.world.ColliderCount(), 1u);  // the ground

    // Without a collider it fell through the ground; put it back above and let it land again.
    a.GetTransform().SetPosition(Vec3(0.f, 3.f, 0.f));
    // The speed gained while falling has to be cleared, as moving the transform does not stop the
    // body.
    a.SetVelocity(Vec3(0.f));
    a.Object().GetComponent<BoxCollider>()->SetEnabled(true);
    s.Seconds(2.0);
    EXPECT_EQ(s.world.ColliderCount(), 2u);
    // The first entry was at the start of the test. Coming back counts as a new contact, even
    // though no exit was ever reported for the old one.
    EXPECT_EQ(Count(log, "ground:enter:a"), 2);
    EXPECT_NEAR(a.GetTransform().Position().y, 0.5f, 0.02f);

    // An inactive object's components are out of the world, and come back with it.
    a.Object().SetActive(false);
    // Counted with no step in between: switching an object off or on changes the world at once,
    // not at the next frame.
    EXPECT_EQ(s.world.BodyCount(), 0u);
    EXPECT_EQ(s.world.ColliderCount(), 1u);
    a.Object().SetActive(true);
    EXPECT_EQ(s.world.BodyCount(), 1u);
    EXPECT_EQ(s.world.ColliderCount(), 2u);
}

}  // namespace
