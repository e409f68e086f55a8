// Bodies and colliders added at run time, the breaking-apart of a car, re-parenting and
// the poses a renderer interpolates.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"

using namespace tether::test;

namespace {

MeshPtr BoxMesh(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = BoxPoints(size);
    return mesh;
}

/// Holds its body still each physics step, as a wrecked car's root is held.
class Holder : public Component {
public:
    void OnFixedUpdate() override { Object().GetComponent<Rigidbody>()->SetVelocity(Vec3(0.f)); }
};

TEST(RuntimeBody, ConvexPieceAddedAtRunTimeFallsAndComesToRest) {
    std::vector<std::string> log;
    PhysicsScene s;
    s.Ground().AddComponent<ContactLog>(log);
    s.Frames(10);  // the scene is well under way
    GameObject& piece = s.engine.CreateObject("piece");
    piece.transform.SetPosition(Vec3(0.f, 3.f, 0.f));
    piece.transform.SetEulerAngles(Vec3(20.f, 30.f, 10.f));
    Rigidbody& rb = piece.AddComponent<Rigidbody>();
    piece.AddComponent<MeshCollider>().vertices = BoxPoints(Vec3(1.f));
    s.Seconds(4.0);
    EXPECT_EQ(Count(log, "ground:enter:piece"), 1);
    // Resting on a face: the hull's centre lies half an edge (plus Bullet's margin) above.
    EXPECT_GT(piece.transform.Position().y, 0.45f);
    EXPECT_LT(piece.transform.Position().y, 0.6f);
    EXPECT_LT(rb.Speed(), 0.05f);
    EXPECT_LT(glm::length(rb.AngularVelocity()), 0.1f);
}

TEST(RuntimeBody, CrashedCarBreaksIntoPiecesThatFallAndTumble) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.engine.CreateObject("car");
    car.transform.SetPosition(Vec3(0.f, 0.6f, 0.f));
    Rigidbody& root = car.AddComponent<Rigidbody>();
    root.constraints = {false, false, false, true, true, true};
    car.AddComponent<BoxCollider>().size = Vec3(2.f, 1.2f, 4.f);
    car.AddComponent<Holder>();
    GameObject& body = s.engine.CreateObject("body", &car.transform);
    body.transform.SetLocalPosition(Vec3(0.f, 0.3f, 0.f));
    body.AddComponent<MeshFilter>().mesh = BoxMesh(Vec3(1.8f, 0.6f, 3.8f));
    std::vector<GameObject*> pieces{&body};
    const Vec3 wheelAt[] = {
        {-0.9f, -0.3f, -1.3f}, {0.9f, -0.3f, -1.3f}, {-0.9f, -0.3f, 1.3f}, {0.9f, -0.3f, 1.3f}};
    for (const Vec3& at : wheelAt) {
        GameObject& wheel = s.engine.CreateObject("wheel", &body.transform);
        wheel.transform.SetPosition(car.transform.TransformPoint(at));
        wheel.AddComponent<MeshFilter>().mesh = BoxMesh(Vec3(0.3f, 0.6f, 0.6f));
        pieces.push_back(&wheel);
    }
    s.Seconds(0.5);
    Vec3 rootAt = car.transform.Position();

    // The wreck: a body on the body mesh and convex hulls on it and on each wheel.
    body.AddComponent<Rigidbody>();
    body.AddComponent<MeshCollider>().convex = true;
    for (size_t i = 1; i < pieces.size(); ++i) {
        pieces[i]->AddComponent<Rigidbody>();
        pieces[i]->AddComponent<MeshCollider>().convex = true;
    }
    EXPECT_EQ(s.world.BodyCount(), 6u);
    for (GameObject* p : pieces) {
        // Each piece is a body of its own, not part of the body above it.
        EXPECT_EQ(p->GetComponent<MeshCollider>()->AttachedRigidbody(), p->GetComponent<Rigidbody>());
        EXPECT_EQ(&p->GetComponent<MeshCollider>()->HitObject(), p);
    }
    EXPECT_EQ(car.GetComponent<BoxCollider>()->AttachedRigidbody(), &root);

    bool moved = false;
    Vec3 before = body.transform.Position();
    for (int i = 0; i < 12 && !moved; ++i) {
        s.Frames(5);
        moved = glm::length(body.transform.Position() - before) > 0.2f;
    }
    EXPECT_TRUE(moved);
    s.Seconds(5.0);
    for (GameObject* p : pieces) {
        Vec3 at = p->transform.Position();
        EXPECT_GT(at.y, -0.05f) << p->Name();  // on the ground, not through it
        EXPECT_LT(at.y, 2.5f) << p->Name();
        EXPECT_LT(glm::length(Vec3(at.x, 0.f, at.z)), 20.f) << p->Name();
        EXPECT_LT(p->GetComponent<Rigidbody>()->Speed(), 0.5f) << p->Name();
    }
    EXPECT_LT(glm::length(car.transform.Position() - rootAt), 1.f);  // the held root stays
}

TEST(RuntimeBody, CollidersFollowTheirNearestBodyThroughTheHierarchy) {
    PhysicsScene s;
    Rigidbody& car = s.BodyBox("car", Vec3(0.f), Vec3(1.f), false);
    GameObject& loose = s.Box("loose", Vec3(5.f, 0.f, 0.f), Vec3(1.f));
    BoxCollider& collider = *loose.GetComponent<BoxCollider>();
    s.Frames(2);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_EQ(&collider.HitObject(), &loose);

    loose.transform.SetParent(&car.GetTransform());
    EXPECT_EQ(collider.AttachedRigidbody(), &car);
    EXPECT_EQ(&collider.HitObject(), &car.Object());
    car.SetVelocity(Vec3(0.f, 0.f, 3.f));
    s.Seconds(0.5);
    RaycastHit hit;  // the collider travels with its body
    ASSERT_TRUE(s.world.Raycast(loose.transform.Position() + Vec3(0.f, 5.f, 0.f), -kUp, 10.f, hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_EQ(hit.object, &car.Object());

    // A body added below the car takes the collider over; removing it hands it back.
    Rigidbody& own = loose.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.AttachedRigidbody(), &own);
    own.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), &car);

    loose.transform.SetParent(nullptr);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
}

TEST(RuntimeBody, InterpolatedPoseBlendsTheLastTwoSteps) {
    PhysicsScene s;
    Rigidbody& car = s.BodyBox("car", Vec3(0.f), Vec3(1.f), false);
    GameObject& mirror = s.engine.CreateObject("mirror", &car.GetTransform());
    mirror.transform.SetLocalPosition(Vec3(1.f, 0.f, 0.f));
    GameObject& post = s.engine.CreateObject("post");
    car.SetVelocity(Vec3(0.f, 0.f, 10.f));
    s.Seconds(0.5);

    Vec3 p;
    Quat q;
    ASSERT_TRUE(s.world.InterpolatedPose(car.Object(), 1.f, p, q));
    EXPECT_NEAR(glm::length(p - car.GetTransform().Position()), 0.f, 1e-5f);
    ASSERT_TRUE(s.world.InterpolatedPose(car.Object(), 0.f, p, q));
    EXPECT_NEAR(glm::length(p - (car.GetTransform().Position() - Vec3(0.f, 0.f, 0.2f))), 0.f, 1e-4f);
    ASSERT_TRUE(s.world.InterpolatedPose(mirror, 0.5f, p, q));
    EXPECT_NEAR(glm::length(p - (car.GetTransform().Position() + Vec3(1.f, 0.f, -0.1f))), 0.f, 1e-4f);
    EXPECT_FALSE(s.world.InterpolatedPose(post, 0.5f, p, q));
}

}  // namespace
