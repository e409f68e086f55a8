// Particles, trails, lines, bounds and cameras on the null backend: state only, no GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Time in these tests moves forward in frames of this length, so frame counts read as seconds: 30
// frames are 0.5 s and 15 are 0.25 s. Lifetimes, durations and fade times below are chosen against
// that.
constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh engine with a null render system, sets component fields, steps frames by
// hand and reads the components' state back. Nothing is drawn, so results show up in counts,
// positions and flags rather than in pixels.
class Effects : public ::testing::Test {
protected:
    // The engine owns the render system; the pointer kept here is a plain view of it, valid as
    // long as the engine member lives.
    Effects() { render = &engine.AddSystem(RenderSystem::CreateNull()); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // At 30 particles a second living 0.5 s each, the system levels off near 15 live particles.
    // Tests change single fields afterwards, and must do so before calling Play when the first
    // frame matters.
    ParticleSystem& Smoke(GameObject& o) {
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.rateOverTime = 30.f;
        ps.startLifetime = 0.5f;
        ps.startSpeed = 2.f;
        return ps;
    }

    Engine engine;
    RenderSystem* render = nullptr;
};

}  // namespace

TEST_F(Effects, StopEndsEmissionAndLiveParticlesFinish) {
    ParticleSystem& ps = Smoke(engine.CreateObject("smoke"));
    EXPECT_FALSE(ps.IsPlaying());  // nothing plays on its own unless asked to
    Run(10);
    EXPECT_EQ(ps.ParticleCount(), 0u);

    ps.Play();
    // 20 frames are a third of a second: about 10 particles emitted and none old enough to die,
    // which leaves room above the 5 asked for.
    Run(20);
    EXPECT_TRUE(ps.IsPlaying());
    const size_t live = ps.ParticleCount();
    EXPECT_GT(live, 5u);

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // Stop itself must not remove particles, so the count right after it still equals the one
    // before.
    size_t last = ps.ParticleCount();
    EXPECT_EQ(last, live);
    // 40 frames are 0.67 s, longer than the 0.5 s lifetime, so even a particle born just before
    // Stop is gone by the end. Comparing with the previous frame, not the first, catches a rise
    // midway through the decline.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(kFrame);
        EXPECT_LE(ps.ParticleCount(), last) << "emitted after Stop, frame " << i;
        last = ps.ParticleCount();
    }
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Effects, PlayWhilePlayingDoesNotRestartTheCycle) {
    ParticleSystem& ps = Smoke(engine.CreateObject("smoke"));
    // A burst of 50 at time 0 with no steady rate makes the burst the sole source of particles, so
    // a later non-zero count could come from nothing but a second burst.
    ps.bursts = {{0.f, 50}};
    ps.rateOverTime = 0.f;
    ps.startLifetime = 0.05f;
    ps.Play();
    Run(1);
    EXPECT_EQ(ps.ParticleCount(), 50u);
    // Ten frames are 0.17 s, over three times the 0.05 s lifetime, so the first burst has died out
    // by the end.
    for (int i = 0; i < 10; ++i) {
        ps.Play();  // as the car code does every physics step
        engine.Frame(kFrame);
    }
    EXPECT_EQ(ps.ParticleCount(), 0u) << "a restarted cycle would have fired the burst again";
}

TEST_F(Effects, PlayAndStopReachChildSystems) {
    GameObject& root = engine.CreateObject("effect");
    GameObject& child = engine.CreateObject("sparks", &root.transform);
    ParticleSystem& parent = Smoke(root);
    ParticleSystem& sparks = Smoke(child);
    parent.Play();
    EXPECT_TRUE(sparks.IsPlaying());
    parent.Stop();
    EXPECT_FALSE(sparks.IsPlaying());
    // Passing false leaves the children alone. The parent's Stop has just stopped the child, so
    // its staying stopped here is a real result.
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(sparks.IsPlaying());
}

TEST_F(Effects, ParticlesFreezeWhenTimeStands) {
    ParticleSystem& ps = Smoke(engine.CreateObject("smoke"));
    ps.Play();
    Run(10);
    const size_t count = ps.ParticleCount();
    const Vec3 at = ps.Particles().front().position;
    // A time scale of zero must stop both ageing and emission. The 60 frames that follow would
    // otherwise be a full second, twice the lifetime, and would replace the particles seen at the
    // start.
    engine.GetTime().SetTimeScale(0.f);
    Run(60);
    EXPECT_EQ(ps.ParticleCount(), count);
    EXPECT_EQ(ps.Particles().front().position, at);
}

TEST_F(Effects, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem& ps = Smoke(engine.CreateObject("burst"));
    ps.looping = false;
    // 0.25 s is 15 frames: after 10 the system still plays, after 20 it has ended by itself
    // without a call to Stop.
    ps.duration = 0.25f;
    ps.Play();
    Run(10);
    EXPECT_TRUE(ps.IsPlaying());
    Run(10);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(Effects, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    GameObject& fire = engine.CreateObject("fire");
    // The object is switched off before the component is added, so playOnAwake can be set before
    // the system has had a chance to wake.
    fire.SetActive(false);
    ParticleSystem& ps = Smoke(fire);
    ps.playOnAwake = true;
    Run(2);
    EXPECT_FALSE(ps.IsPlaying());
    fire.SetActive(true);
    // No frame runs between activation and this check: SetActive itself has to start the system.
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(Effects, WorldSpaceParticlesStayBehindAMovingEmitter) {
    GameObject& car = engine.CreateObject("car");
    ParticleSystem& ps = Smoke(car);
    ps.simulationSpace = ParticleSystem::Space::World;
    // With no speed and no shape radius a particle is born exactly at the emitter and stays there,
    // so its position tells where the emitter was at birth.
    ps.startSpeed = 0.f;
    ps.startLifetime = 10.f;
    // Two particles a frame guarantee a new one in the single frame after the jump, and the 10 s
    // lifetime keeps the oldest alive. The oldest is at the front of the list, the newest at the
    // back.
    ps.rateOverTime = 120.f;
    ps.shapeRadius = 0.f;
    ps.Play();
    Run(3);
    car.transform.SetPosition({100.f, 0.f, 0.f});
    Run(1);
    EXPECT_NEAR(ps.Particles().front().position.x, 0.f, 1e-4f);
    EXPECT_NEAR(ps.Particles().back().position.x, 100.f, 1e-4f);
}

TEST_F(Effects, TrailEmittingToggles) {
    GameObject& wheel = engine.CreateObject("wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.05f;
    // Each step of 0.2 is four times the minimum vertex distance, so a frame of driving adds
    // exactly one point while the trail emits.
    auto drive = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            wheel.transform.SetPosition(wheel.transform.Position() + Vec3(0.f, 0.f, 0.2f));
            engine.Frame(kFrame);
        }
    };
    trail.emitting = false;
    drive(10);
    EXPECT_EQ(trail.PointCount(), 0u);

    trail.emitting = true;
    drive(10);
    EXPECT_EQ(trail.PointCount(), 10u);

    trail.emitting = false;
    // The oldest mark is about 15 frames old after this, a quarter of a second, still within the
    // 0.5 s. The 30 further frames bring even the youngest past it.
    drive(5);
    EXPECT_EQ(trail.PointCount(), 10u) << "marks already drawn stay while they fade";
    drive(30);
    EXPECT_EQ(trail.PointCount(), 0u) << "every mark fades out within the trail's time";

    // Standing still adds no points.
    trail.emitting = true;
    // The first point is laid as soon as emitting resumes; later ones are refused because the
    // wheel has not moved the minimum distance.
    Run(10);
    EXPECT_EQ(trail.PointCount(), 1u);
}

TEST_F(Effects, LineKeepsItsPoints) {
    auto& rope = engine.CreateObject("rope").AddComponent<LineRenderer>();
    EXPECT_EQ(rope.PositionCount(), 0);
    rope.SetPositionCount(2);
    rope.SetPosition(0, {1.f, 2.f, 3.f});
    rope.SetPosition(1, {4.f, 5.f, 6.f});
    rope.SetPosition(2, {9.f, 9.f, 9.f});  // out of range: ignored
    EXPECT_EQ(rope.GetPosition(1), Vec3(4.f, 5.f, 6.f));
    rope.SetPositionCount(0);
    EXPECT_EQ(rope.PositionCount(), 0);
}

TEST_F(Effects, BoundsFollowTheWorldPlacement) {
    GameObject& post = engine.CreateObject("post");
    post.AddComponent<MeshFilter>().mesh = MeshBuilder::Box({1.f, 2.f, 4.f});
    auto& r = post.AddComponent<MeshRenderer>();
    post.transform.SetPosition({10.f, 1.f, 0.f});
    post.transform.SetEulerAngles({0.f, 90.f, 0.f});
    post.transform.SetLocalScale({2.f, 2.f, 2.f});
    // The box spans 1 x 2 x 4. Doubled it is 2 x 4 x 8, and a quarter turn about y swaps x and z,
    // giving 8 x 4 x 2. No frame has run, so the bounds come straight from the current transform.
    const Aabb b = r.Bounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1.f, 1e-4f);
    EXPECT_NEAR(b.size.x, 8.f, 1e-4f);  // the 4-unit depth turned onto x, doubled
    EXPECT_NEAR(b.size.y, 4.f, 1e-4f);
    EXPECT_NEAR(b.size.z, 2.f, 1e-4f);
    EXPECT_EQ(render->MeshRendererCount(), 1u);
    post.SetActive(false);
    EXPECT_EQ(render->MeshRendererCount(), 0u);
}

TEST_F(Effects, UniqueMaterialChangesOneRendererOnly) {
    MaterialPtr shared = MakeMaterial({1.f, 0.f, 0.f, 1.f});
    auto& a = engine.CreateObject("a").AddComponent<MeshRenderer>(shared);
    auto& b = engine.CreateObject("b").AddComponent<MeshRenderer>(shared);
    // The first call gives this renderer its own copy of the shared material, so the alpha change
    // does not reach b.
    a.UniqueMaterial().SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(a.material->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(b.material->Alpha(), 1.f);
    EXPECT_TRUE(a.material->IsBlended());
    Material* own = a.material.get();
    a.UniqueMaterial().SetAlpha(0.25f);
    EXPECT_EQ(a.material.get(), own) << "the copy is made once";
    a.material = shared;  // switched back to a shared look (as a grapple point does)
    a.UniqueMaterial();
    // A renderer that merely remembered having copied once would hand out the shared material
    // here, and later edits would show on b too.
    EXPECT_NE(a.material.get(), shared.get());
}

TEST_F(Effects, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    auto& other = engine.CreateObject("mirror").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), &other);
    GameObject& main = engine.CreateObject("main");
    main.SetTag(Camera::kMainCameraTag);
    auto& cam = main.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), &cam);
    // An inactive camera does not count, tagged or not, so the choice falls back to the untagged
    // one.
    main.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), &other);
}

TEST_F(Effects, CameraProjectsTheCentreOfViewToTheScreenCentre) {
    auto& cam = engine.CreateObject("cam").AddComponent<Camera>();
    cam.GetTransform().SetPosition({0.f, 5.f, -10.f});
    cam.GetTransform().LookAt({0.f, 0.f, 0.f});
    // The screen is 540 x 960, so its centre is (270, 480). z is the distance ahead of the camera:
    // 5 down and 10 forward give the square root of 125, about 11.18.
    const Vec3 p = cam.WorldToScreenPoint({0.f, 0.f, 0.f}, {540.f, 960.f});
    EXPECT_NEAR(p.x, 270.f, 0.01f);
    EXPECT_NEAR(p.y, 480.f, 0.01f);
    EXPECT_NEAR(p.z, std::sqrt(125.f), 1e-3f);
    // +x is to the right of a camera looking along +z, +y above.
    cam.GetTransform().SetPosition({0.f, 0.f, -10.f});
    cam.GetTransform().SetRotation(Identity());
    const Vec3 q = cam.WorldToScreenPoint({1.f, 1.f, 0.f}, {540.f, 960.f});
    EXPECT_GT(q.x, 270.f);
    EXPECT_LT(q.y, 480.f);
}

TEST_F(Effects, BodiesAndWhatHangsBelowThemDrawAtTheInterpolatedPose) {
    GameObject& car = engine.CreateObject("car");
    GameObject& camera = engine.CreateObject("camera", &car.transform);
    camera.transform.SetLocalPosition({0.f, 3.f, -5.f});
    car.transform.SetPosition({10.f, 0.f, 0.f});
    // The query answers true and fills in a pose for the car alone. For other objects it returns
    // false, and they are placed from their own transforms and their parents' drawn poses.
    render->SetPoseQuery([&](const GameObject& o, float alpha, Vec3& p, Quat& q) {
        if (&o != &car) return false;
        p = Lerp(Vec3(8.f, 0.f, 0.f), Vec3(10.f, 0.f, 0.f), alpha);
        q = Identity();
        return true;
    });
    engine.Frame(0.01);  // half a physics step: alpha 0.5
    const Mat4 carDrawn = render->DrawMatrix(car);
    const Mat4 camDrawn = render->DrawMatrix(camera);
    EXPECT_NEAR(carDrawn[3].x, 9.f, 1e-4f);
    // The camera has no pose of its own in the query, so it is carried by the car's drawn one: (9,
    // 0, 0) plus the local (0, 3, -5). Using the transform's x of 10 instead would make the camera
    // jitter against the car.
    EXPECT_NEAR(camDrawn[3].x, 9.f, 1e-4f);
    EXPECT_NEAR(camDrawn[3].y, 3.f, 1e-4f);
    EXPECT_NEAR(camDrawn[3].z, -5.f, 1e-4f);
    GameObject& loose = engine.CreateObject("loose");
    loose.transform.SetPosition({1.f, 2.f, 3.f});
    EXPECT_NEAR(render->DrawMatrix(loose)[3].x, 1.f, 1e-6f);
}

namespace {

/// Keeps what the render system asks it to draw.
class RecordingBackend final : public RenderBackend {
public:
    bool HasGpu() const override { return true; }
    Vec2 ScreenSize() const override { return {540.f, 960.f}; }
    // The list is copied, so the test can still read it after the frame; each new frame replaces
    // the last.
    void Draw(const RenderFrame& frame) override { opaque = frame.opaque; }
    CapturedImage Capture() override { return {}; }
    std::vector<DrawItem> opaque;
};

}  // namespace

TEST(RenderSystemFrame, SkipsMeshesOutOfViewAndDrawsBroadSurfacesLast) {
    Engine engine;
    auto backend = std::make_unique<RecordingBackend>();
    // This reference is taken before ownership moves to the render system. Moving the pointer does
    // not move the backend, so it stays valid while the engine lives.
    RecordingBackend& recorded = *backend;
    engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
    GameObject& cam = engine.CreateObject("camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.AddComponent<Camera>();  // at the origin, looking along +z
    struct Case {
        const char* name;
        Vec3 at;
        int drawOrder;
        bool seen;
    };
    const Case cases[] = {
        {"ground, nearest of all", {0.f, -1.f, 3.f}, 2, true},
        {"far box", {0.f, 0.f, 40.f}, 0, true},
        {"near box", {0.f, 0.f, 5.f}, 0, true},
        {"behind the camera", {0.f, 0.f, -10.f}, 0, false},
        {"far off to the side", {200.f, 0.f, 10.f}, 0, false},
        {"beyond the far plane", {0.f, 0.f, 2000.f}, 0, false},
    };
    std::vector<const Mesh*> meshes;
    // Each object gets its own mesh and material: the mesh's address then identifies the object in
    // the draw list, and a draw order set on one does not affect the others.
    for (const Case& c : cases) {
        GameObject& o = engine.CreateObject(c.name);
        o.transform.SetPosition(c.at);
        auto mesh = MeshBuilder::Box(Vec3(1.f));
        meshes.push_back(mesh.get());
        o.AddComponent<MeshFilter>().mesh = mesh;
        o.AddComponent<MeshRenderer>(MakeMaterial(Vec4(1.f))).material->drawOrder = c.drawOrder;
    }
    engine.Frame(kFrame);
    std::vector<const Mesh*> drawn;
    for (const DrawItem& item : recorded.opaque) drawn.push_back(item.mesh.get());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), meshes[i]) != drawn.end(), cases[i].seen)
            << cases[i].name;
    // Front to back, the ground after the boxes however near it is.
    EXPECT_EQ(drawn, (std::vector<const Mesh*>{meshes[2], meshes[1], meshes[0]}));
}

TEST_F(Effects, NullRendererCountsFramesButHasNoPicture) {
    Run(3);
    EXPECT_EQ(render->FramesRendered(), 3);
    EXPECT_FALSE(render->HasGpu());
    EXPECT_TRUE(render->Capture().Empty());
    EXPECT_FALSE(render->Screenshot("/nonexistent/never.png"));
}

TEST_F(Effects, ParticlesLeaveTheGamesRandomSequenceAlone) {
    // An engine without particles runs the same 30 frames. If particles drew from the engine's
    // random numbers, the two sequences would have drifted apart by the end.
    Engine quiet;
    ParticleSystem& ps = Smoke(engine.CreateObject("smoke"));
    // A range of speeds, unlike a fixed one, needs a random pick for each particle, which is what
    // could disturb the sequence.
    ps.startSpeed = {1.f, 3.f};
    ps.Play();
    Run(30);
    ASSERT_GT(ps.ParticleCount(), 0u);
    for (int i = 0; i < 30; ++i) quiet.Frame(kFrame);
    EXPECT_EQ(engine.GetRandom().Next(), quiet.GetRandom().Next());
}
