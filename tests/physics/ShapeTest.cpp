// Every shape, with its centre and its object's scale, rests where its size says.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace tether::test;

namespace {

struct RestCase {
    const char* name;
    std::function<void(GameObject&)> build;  // adds the collider
    float restHeight;                        // of the object's origin above the ground
};

class ShapesRest : public ::testing::TestWithParam<RestCase> {};

// The object starts at y = 3 and has three seconds to fall and settle. Its collider is built
// before the body is added, so the body must pick up a collider that is already there.
TEST_P(ShapesRest, AtTheHeightTheirSizeGives) {
    PhysicsScene s;
    s.Ground();
    GameObject& o = s.engine.CreateObject("piece");
    o.transform.SetPosition(Vec3(0.f, 3.f, 0.f));
    GetParam().build(o);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    // Without frozen rotation a shape could tip over, the upright capsule above all, and the rest
    // height would no longer follow from its size.
    rb.constraints.freezeRotationX = rb.constraints.freezeRotationY = rb.constraints.freezeRotationZ = true;
    s.Seconds(3.0);
    EXPECT_NEAR(o.transform.Position().y, GetParam().restHeight, 0.02f);
    EXPECT_LT(rb.Speed(), 0.01f);
}

// Each height is the distance from the origin down to the shape's lowest point. The scaled box
// gives 0.4 * 2 / 2 = 0.4; the lowered one adds its offset of 0.5 to a half height of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesRest,
    ::testing::Values(
        RestCase{"box", [](GameObject& o) { o.AddComponent<BoxCollider>().size = Vec3(1.f, 0.4f, 1.f); },
                 0.2f},
        RestCase{"boxScaled",
                 [](GameObject& o) {
                     o.transform.SetLocalScale(Vec3(1.f, 2.f, 1.f));
                     o.AddComponent<BoxCollider>().size = Vec3(1.f, 0.4f, 1.f);
                 },
                 0.4f},
        RestCase{"boxCentreLowered",
                 [](GameObject& o) {
                     BoxCollider& b = o.AddComponent<BoxCollider>();
                     b.center = Vec3(0.f, -0.5f, 0.f);
                 },
                 1.f},
        RestCase{"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.3f; }, 0.3f},
        RestCase{"capsuleUpright",
                 [](GameObject& o) {
                     CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
                     c.radius = 0.25f;
                     // Height counts the round caps, so the capsule rests at 2 / 2 = 1; if it were
                     // only the straight part, the result would be 1.25.
                     c.height = 2.f;
                 },
                 1.f},
        RestCase{"capsuleLying",
                 [](GameObject& o) {
                     CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
                     c.radius = 0.25f;
                     // Direction 2 lays the capsule along z, so only its radius is left to hold
                     // the origin up.
                     c.direction = 2;
                 },
                 0.25f},
        // A hull keeps Bullet's collision margin (0.04) around its points.
        RestCase{"hull",
                 [](GameObject& o) { o.AddComponent<MeshCollider>().vertices = BoxPoints(Vec3(0.6f)); },
                 0.34f}),
    [](const auto& info) { return std::string(info.param.name); });

// The fields are plain members written between frames, with no call to announce the change, so the
// world has to notice it by itself.
TEST(Shapes, FieldsChangedAfterEntryRebuildTheCollider) {
    PhysicsScene s;
    s.Ground();
    Rigidbody& rb = s.BodyBox("piece", Vec3(0.f, 2.f, 0.f), Vec3(1.f));
    rb.constraints.freezeRotationX = rb.constraints.freezeRotationZ = true;
    s.Seconds(2.0);
    EXPECT_NEAR(rb.GetTransform().Position().y, 0.5f, 0.02f);
    // The box grows around its centre at 0.5, which puts its lower face at 0.5 - 1.5 = -1, inside
    // the ground. The contact must then push it up to rest at 1.5.
    rb.Object().GetComponent<BoxCollider>()->size = Vec3(1.f, 3.f, 1.f);
    s.Seconds(2.0);
    EXPECT_NEAR(rb.GetTransform().Position().y, 1.5f, 0.02f);
    rb.Object().GetComponent<BoxCollider>()->isTrigger = true;  // no longer holds the body up
    s.Seconds(1.0);
    // A free fall of one second covers about 4.9, from 1.5 to roughly -3.4, so -1 is a generous
    // limit.
    EXPECT_LT(rb.GetTransform().Position().y, -1.f);
}

// The world asks each collider before a step whether its shape is still the one it built;
// the answer must be the one comparing whole descriptions gives, for every field that can
// change and for descriptions of another kind or with stray fields set.
TEST(Shapes, TheQuickShapeCheckAgreesWithWholeDescriptions) {
    PhysicsScene s;
    GameObject& o = s.engine.CreateObject("piece");
    auto& box = o.AddComponent<BoxCollider>();
    auto& sphere = o.AddComponent<SphereCollider>();
    auto& capsule = o.AddComponent<CapsuleCollider>();
    const std::vector<Collider*> colliders{&box, &sphere, &capsule};
    // Edits, one field at a time, applied in turn to the same colliders.
    const std::vector<std::function<void()>> edits{
        [] {},
        [&] { box.center.x = 0.25f; },
        [&] { box.size.z = 3.f; },
        [&] { box.size = Vec3(ColliderShape::kSize); },
        [&] { sphere.center.y = -1.f; },
        [&] { sphere.radius = 2.f; },
        [&] { capsule.radius = 0.1f; },
        [&] { capsule.height = 5.f; },
        [&] { capsule.direction = 2; },
        [&] { capsule.center.z = 4.f; },
    };
    std::vector<ColliderShape> seen;
    for (const auto& edit : edits) {
        edit();
        for (Collider* c : colliders) {
            seen.push_back(c->Shape());
            // The same description with a field its kind does not use set.
            ColliderShape stray = c->Shape();
            stray.kind == ColliderShape::Kind::Box ? stray.radius = 0.7f : stray.size.x = 0.7f;
            seen.push_back(stray);
            stray = c->Shape();
            stray.pointCount = 3;
            seen.push_back(stray);
        }
        for (Collider* c : colliders)
            for (size_t i = 0; i < seen.size(); ++i)
                EXPECT_EQ(c->HasShape(seen[i]), c->Shape() == seen[i]) << "description " << i;
    }
}

}  // namespace
