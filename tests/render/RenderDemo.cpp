/*
 * Builds a road corner from generated meshes and returns the root that its objects hang under.
 * Build lays the track, places a car on a circle of radius 14 round kPost, ties it to the post
 * with a two-point line, then adds two more cars, a camera and fog. When animated, DemoSwing turns
 * the car and moves the line's ends on each update; otherwise the pose set while building stays.
 * kPost serves as a position under the root and as a world point, which agree only while the root
 * is not moved.
 */
#include "tests/render/RenderDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using Part = MeshBuilder::Part;

const Vec4 kGrass{0.42f, 0.66f, 0.36f, 1.f};
const Vec4 kRoad{0.33f, 0.34f, 0.38f, 1.f};
const Vec4 kWhite{0.95f, 0.95f, 0.93f, 1.f};
const Vec4 kRed{0.9f, 0.2f, 0.18f, 1.f};
const Vec3 kPost{14.f, 0.f, 30.f};

// The mesh comes by value and is moved on, so a caller can pass one MeshPtr many times and let a
// whole wall share it. The position is local to the parent.
GameObject& Solid(Engine& e, Transform& parent, const char* name, MeshPtr mesh, const Vec4& color,
                  const Vec3& at, float specular = 0.2f) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform.SetLocalPosition(at);
    o.AddComponent<MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<MeshRenderer>(MakeMaterial(color));
    r.material->specular = specular;
    return o;
}

// A car model: one merged mesh of body, cabin, lights and wheels in their own colours.
MeshPtr CarMesh(const Vec4& paint) {
    MeshPtr wheel = MeshBuilder::Cylinder(0.42f, 0.34f, 18);
    // The hub is 0.02 longer than the wheel, so it stands out 0.01 on either side instead of
    // sharing a plane with the tyre face, where the two would flicker.
    MeshPtr hub = MeshBuilder::Cylinder(0.2f, 0.36f, 12);
    std::vector<Part> parts = {
        {MeshBuilder::RoundedBox({2.f, 0.7f, 4.2f}, 0.28f, 4), MeshBuilder::Placement({0.f, 0.6f, 0.f}),
         paint},
        {MeshBuilder::RoundedBox({1.7f, 0.62f, 2.f}, 0.24f, 4),
         MeshBuilder::Placement({0.f, 1.18f, -0.3f}),
         {0.2f, 0.25f, 0.33f, 1.f}},
        {MeshBuilder::RoundedBox({1.8f, 0.12f, 1.6f}, 0.05f, 2), MeshBuilder::Placement({0.f, 1.5f, -0.3f}),
         paint},
        {MeshBuilder::RoundedBox({0.4f, 0.16f, 0.1f}, 0.05f, 2),
         MeshBuilder::Placement({-0.62f, 0.7f, 2.08f}),
         {1.f, 0.97f, 0.8f, 1.f}},
        {MeshBuilder::RoundedBox({0.4f, 0.16f, 0.1f}, 0.05f, 2),
         MeshBuilder::Placement({0.62f, 0.7f, 2.08f}),
         {1.f, 0.97f, 0.8f, 1.f}},
    };
    for (float x : {-1.f, 1.f})
        for (float z : {-1.35f, 1.35f}) {
            // Cylinders are built upright, as the post shows, so 90 degrees about z lays the axle
            // along x. The height of 0.42 equals the wheel's radius, which puts its lowest point
            // at y 0.
            const Mat4 at = MeshBuilder::Placement({x, 0.42f, z}, {0.f, 0.f, 90.f});
            parts.push_back({wheel, at, {0.12f, 0.12f, 0.14f, 1.f}});
            parts.push_back({hub, at, {0.75f, 0.76f, 0.8f, 1.f}});
        }
    return MeshBuilder::Merge(parts);
}

GameObject& Car(Engine& e, Transform& parent, const Vec4& paint, const Vec3& at, float yaw) {
    GameObject& car = e.CreateObject("car", &parent);
    car.transform.SetLocalPosition(at);
    car.transform.SetLocalEulerAngles({0.f, yaw, 0.f});
    car.AddComponent<MeshFilter>().mesh = CarMesh(paint);
    car.AddComponent<MeshRenderer>(MakeMaterial({1.f, 1.f, 1.f, 1.f})).material->specular = 0.6f;
    car.AddComponent<BlobShadow>();
    return car;
}

void RearEffects(Engine& e, GameObject& car) {
    for (float x : {-1.f, 1.f}) {
        GameObject& wheel = e.CreateObject("rear wheel", &car.transform);
        wheel.transform.SetLocalPosition({x, 0.05f, -1.35f});
        auto& trail = wheel.AddComponent<TrailRenderer>();
        trail.alignment = TrailRenderer::Alignment::Flat;
        // A mark lasts 4 seconds. At DemoSwing's 85 degrees a second that is 340 degrees of turn,
        // so it runs out just before the car comes round to it again.
        trail.time = 4.f;
        trail.width = 0.35f;
        trail.color = {0.1f, 0.1f, 0.12f, 0.55f};
        auto& smoke = wheel.AddComponent<ParticleSystem>();
        // World space leaves each puff where it was born; in the wheel's own space it would be
        // carried round with the car.
        smoke.simulationSpace = ParticleSystem::Space::World;
        smoke.rateOverTime = 40.f;
        smoke.startLifetime = {0.8f, 1.4f};
        smoke.startSpeed = {0.5f, 1.5f};
        smoke.startSize = {0.9f, 1.4f};
        smoke.shapeAngle = 35.f;
        smoke.drag = 1.5f;
        smoke.gravityModifier = -0.03f;
        smoke.startColor = {0.96f, 0.96f, 0.98f, 0.7f};
        smoke.colorOverLifetime = {{0.f, Vec4(1.f)}, {1.f, Vec4(1.f, 1.f, 1.f, 0.f)}};
        smoke.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 2.4f}};
        smoke.Play();
    }
}

// Swings its object round the post at a steady rate, the rope following.
class DemoSwing : public Component {
public:
    Ref<LineRenderer> rope;
    void OnUpdate() override {
        // Scaling by the frame time keeps the speed the same at any frame rate: about 1.4 degrees
        // in a frame of 1/60 second. The turn comes before the rope, whose near end is read from
        // the new pose.
        GetTransform().RotateAround(kPost, kUp, 85.f * GetEngine().GetTime().DeltaTime());
        if (rope) {
            rope->SetPosition(0, GetTransform().TransformPoint({0.f, 0.9f, 0.f}));
            rope->SetPosition(1, kPost + Vec3(0.f, 2.2f, 0.f));
        }
    }
};

void Track(Engine& e, Transform& root) {
    Solid(e, root, "ground", MeshBuilder::Plane(600.f, 600.f), kGrass, {0.f, -0.02f, 0.f}, 0.f);
    // A road up along +z that turns right round the post at its inner corner.
    Solid(e, root, "straight", MeshBuilder::Plane(14.f, 70.f), kRoad, {0.f, 0.f, 5.f}, 0.05f);
    // The corner overlaps the straight for z 37 to 40 and the exit for x 16 to 21. Raising it by
    // 0.005 keeps the surfaces from fighting for the same depth.
    Solid(e, root, "corner", MeshBuilder::Plane(28.f, 14.f), kRoad, {7.f, 0.005f, 44.f}, 0.05f);
    Solid(e, root, "exit", MeshBuilder::Plane(60.f, 14.f), kRoad, {46.f, 0.f, 44.f}, 0.05f);
    MeshPtr block = MeshBuilder::RoundedBox({1.f, 1.2f, 3.f}, 0.2f, 3);
    for (int i = 0; i < 27; ++i) {
        const float z = -28.f + i * 3.f;
        Solid(e, root, "wall", block, i % 2 ? kWhite : kRed, {-7.6f, 0.6f, z});
        // The inner wall stops where the corner opens: the last z below 36 is 35, and that block
        // ends at 36.5, short of the road edge at 37.
        if (z < 36.f) Solid(e, root, "wall", block, i % 2 ? kRed : kWhite, {7.6f, 0.6f, z});
    }
    MeshPtr side = MeshBuilder::RoundedBox({3.f, 1.2f, 1.f}, 0.2f, 3);
    for (int i = 0; i < 26; ++i) {
        const float x = -6.f + i * 3.f;
        Solid(e, root, "wall", side, i % 2 ? kWhite : kRed, {x, 0.6f, 51.6f});
        if (x > 8.f) Solid(e, root, "wall", side, i % 2 ? kRed : kWhite, {x, 0.6f, 36.4f});
    }
    GameObject& post =
        Solid(e, root, "post", MeshBuilder::Cylinder(0.45f, 2.2f, 20), kWhite, kPost + Vec3(0.f, 1.1f, 0.f));
    Solid(e, post.transform, "post cap", MeshBuilder::Sphere(0.6f, 20), {1.f, 0.62f, 0.1f, 1.f},
          {0.f, 1.3f, 0.f}, 0.7f);
    Solid(e, root, "post base", MeshBuilder::Cylinder(1.1f, 0.12f, 24), {0.95f, 0.8f, 0.2f, 1.f},
          kPost + Vec3(0.f, 0.06f, 0.f));
    MeshPtr crown = MeshBuilder::Cone(2.2f, 5.f, 14), trunk = MeshBuilder::Cylinder(0.35f, 1.6f, 10);
    const Vec3 trees[] = {{-16, 0, 10}, {-20, 0, 30}, {-14, 0, 48}, {18, 0, 8},  {22, 0, 24},  {-22, 0, -6},
                          {10, 0, 66},  {30, 0, 62},  {50, 0, 64},  {40, 0, 26}, {-30, 0, 70}, {70, 0, 30}};
    for (const Vec3& t : trees) {
        Solid(e, root, "trunk", trunk, {0.45f, 0.32f, 0.22f, 1.f}, t + Vec3(0.f, 0.8f, 0.f), 0.f);
        Solid(e, root, "crown", crown, {0.2f, 0.48f, 0.28f, 1.f}, t + Vec3(0.f, 3.9f, 0.f), 0.05f);
    }
    // A translucent finish banner across the exit.
    GameObject& banner = Solid(e, root, "banner", MeshBuilder::RoundedBox({0.3f, 2.2f, 14.f}, 0.1f, 2),
                               {0.25f, 0.6f, 1.f, 0.45f}, {62.f, 4.2f, 44.f}, 0.8f);
    banner.GetComponent<MeshRenderer>()->material->transparent = true;
    for (float z : {37.f, 51.f})
        Solid(e, root, "banner pole", MeshBuilder::Cylinder(0.2f, 5.4f, 12), kWhite, {62.f, 2.7f, z});
}

}  // namespace

GameObject& RenderDemo::Build(Engine& engine, bool animate) {
    GameObject& root = engine.CreateObject("render demo");
    Track(engine, root.transform);

    // Entering the corner: on the centre line west of the post, its tail swung out in a drift.
    GameObject& player =
        Car(engine, root.transform, {0.92f, 0.22f, 0.2f, 1.f}, kPost + Vec3(-14.f, 0.f, 0.f), 30.f);
    // RotateAround also turns the car, so its nose keeps 30 degrees to the circle's tangent. The
    // still pose is 10 degrees past west, at about (0.2, 0, 32.4); the animated one starts 45
    // degrees before it, at about (4.1, 0, 20.1).
    player.transform.RotateAround(kPost, kUp, animate ? -45.f : 10.f);
    RearEffects(engine, player);
    auto& rope = engine.CreateObject("rope", &root.transform).AddComponent<LineRenderer>();
    rope.SetPositionCount(2);
    rope.width = 0.12f;
    rope.color = {0.98f, 0.85f, 0.3f, 1.f};
    if (animate) player.AddComponent<DemoSwing>().rope = &rope;
    // Set here too, so the rope is in place before the first update and when nothing animates.
    rope.SetPosition(0, player.transform.TransformPoint({0.f, 0.9f, 0.f}));
    rope.SetPosition(1, kPost + Vec3(0.f, 2.2f, 0.f));

    Car(engine, root.transform, {0.2f, 0.45f, 0.95f, 1.f}, {28.f, 0.f, 45.5f}, 90.f);
    Car(engine, root.transform, {0.98f, 0.78f, 0.15f, 1.f}, {2.5f, 0.f, 16.f}, 0.f);

    // The camera rig: high behind the road, looking down at the corner.
    GameObject& rig = engine.CreateObject("camera rig", &root.transform);
    rig.transform.SetLocalPosition({6.f, 34.f, 9.f});
    // From a height of 34, a pitch of 56 degrees meets the ground about 23 ahead, near z 32, just
    // beyond the post at z 30.
    rig.transform.SetLocalEulerAngles({56.f, 0.f, 0.f});
    GameObject& cam = engine.CreateObject("main camera", &rig.transform);
    cam.SetTag(Camera::kMainCameraTag);
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 55.f;
    camera.backgroundColor = {0.68f, 0.8f, 0.93f, 1.f};
    // Without a render system the scene is still built. Fog in the background's colour hides the
    // ground's edge: it is full at 180, while the ground reaches 300 from the centre.
    if (auto* render = engine.FindSystem<RenderSystem>()) {
        RenderSettings& s = render->Settings();
        s.fogColor = Vec3(camera.backgroundColor);
        s.fogStart = 40.f;
        s.fogEnd = 180.f;
    }
    return root;
}

}  // namespace engine
