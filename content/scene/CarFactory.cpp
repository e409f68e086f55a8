/*
 * Assembles a whole car, the player's or a bot's, as one object tree and wires its components to
 * each other by plain pointers. Both builders place and tag a root, then call BuildFrame for the
 * physics, child objects and rope the two kinds share, and hand the pointers it returns to the
 * movement and hook components they add. AddAudio and AddEffects then fill in the sounds and
 * effect templates. The player's car also gets its model at once, a finish animation and a camera
 * rig, while a bot's model slot is left empty and passed to BotInit.
 */
#include "content/scene/CarFactory.h"

#include "content/scene/CarModels.h"
#include "content/scene/ChaseRig.h"
#include "content/scene/Effects.h"
#include "content/scene/Layers.h"
#include "content/scene/Palette.h"
#include "content/scene/SceneKit.h"
#include "content/sounds/SoundMix.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotGrapplingSystem.h"
#include "game/bots/BotInit.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/car/CrashDetector.h"
#include "game/core/Constants.h"
#include "game/effects/DriftVisualSystem.h"
#include "game/grappling/ClickListener.h"
#include "game/grappling/Grappling.h"
#include "game/track/AnimController.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

// Width, height and length of the solid box. The crash sensor is sized from it too, so a change
// here resizes both.
constexpr Vec3 kCarBox{2.0f, 1.1f, 4.2f};
/// The body stands this high in the car, so the bot's look-ahead ray, cast from the body,
/// runs well above the ground; the model sits back down on the road below it.
constexpr float kBodyHeight = 0.6f;

/// The parts both kinds of car share; returns the body object (`_car`).
struct Frame {
    GameObject* body;
    // Hangs under the body, so whatever moves the body, such as the finish clip, carries the model
    // along.
    GameObject* modelSlot;
    GameObject* driftPoint;
    GameObject* hookParent;
    GameObject* leftMarker;
    GameObject* rightMarker;
    engine::LineRenderer* rope;
};

// Adds the shared parts to a root its caller has already created. The pointers returned lead into
// that root's own tree, so they are good only as long as the tree is.
Frame BuildFrame(engine::Engine& e, GameObject& root, int layer) {
    root.SetLayer(layer);
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.mass = 0.2f;  // light: the drive force turns the velocity quickly onto the heading
    // With all three axes frozen, a contact can push the car but not tip or spin it.
    rb.constraints.freezeRotationX = rb.constraints.freezeRotationY = rb.constraints.freezeRotationZ = true;
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.size = kCarBox;
    // Half the height plus a gap: 0.55 + 0.05 = 0.6, so the box spans 0.05 to 1.15 above the
    // root's origin and its underside stays just clear of that level.
    box.center = {0, kCarBox.y * 0.5f + 0.05f, 0};
    box.material.friction = 0.f;  // the drive sets the speed; the road must not brake it
    root.AddComponent<engine::BlobShadow>().size = {2.6f, 5.0f};

    Frame f{};
    f.body = &Child(e, root, CarFactory::BODY, {0, kBodyHeight, 0});
    f.modelSlot = &Child(e, *f.body, CarFactory::MODEL_SLOT, {0, -kBodyHeight, 0});
    f.driftPoint = &Child(e, root, "DriftPoint", {0, 0, 1.4f});
    f.hookParent = &Child(e, root, "HookParent", {0, 1.0f, 0});
    // The markers stand 1.15 from the middle, 0.15 outside the box's half width of 1.0, and take
    // their height of 1.0 from the hook parent.
    f.leftMarker = &Child(e, *f.hookParent, "LeftHookPos", {-1.15f, 0, 0.4f});
    f.rightMarker = &Child(e, *f.hookParent, "RightHookPos", {1.15f, 0, 0.4f});
    GameObject& ropeObject = Child(e, root, "Rope");
    f.rope = &ropeObject.AddComponent<engine::LineRenderer>();
    f.rope->width = 0.16f;
    f.rope->color = Palette::ROPE;
    // With no points the rope has nothing to draw until some are set.
    f.rope->SetPositionCount(0);

    // The crash sensor: a trigger of its own, a little larger than the car, on a layer that
    // meets only walls, so a hook flung into a wall never kills its own car.
    GameObject& sensor = Child(e, root, "CrashSensor");
    sensor.SetLayer(Layers::SENSORS);
    auto& sensorBox = sensor.AddComponent<engine::BoxCollider>();
    sensorBox.isTrigger = true;
    // Comes to 2.3 by 1.1 by 4.5: the sensor reaches 0.15 past the solid box on each side and at
    // both ends, so it can meet a wall before the solid box is stopped by it. The height is not
    // enlarged, so it comes no nearer the ground.
    sensorBox.size = kCarBox + Vec3(0.3f, 0.f, 0.3f);
    sensorBox.center = box.center;
    sensor.AddComponent<game::CrashDetector>();
    return f;
}

// Gives each of the five sounds a source of its own on one child object, so they can overlap.
// Engine and drift loop; the other three play through once.
void AddAudio(engine::Engine& e, GameObject& root, game::AudioController& audio, const CarSounds& s) {
    GameObject& speakers = Child(e, root, "Audio");
    auto source = [&](bool loop, bool running) {
        auto& src = speakers.AddComponent<engine::AudioSource>();
        src.SetLoop(loop);
        SoundMix::SetUpCarSource(src, running);
        return &src;
    };
    audio._engine = source(true, true);
    audio._drift = source(true, true);
    audio._brake = source(false, true);
    audio._explode = source(false, false);
    audio._hit = source(false, false);
    // Set after SetUpCarSource has run on this source, so this volume is the one that stands.
    audio._hit->SetVolume(SoundMix::kHitVolume);
    audio._engineSound = s.engine;
    audio._driftSound = s.drift;
    audio._brakeSound = s.brake;
    audio._explodeSound = s.explode;
    audio._hitSound = s.hit;
}

void AddEffects(game::DriftVisualSystem& fx) {
    fx._smokeTemplate = Effects::TyreSmoke();
    fx._crashSmokeTemplate = Effects::CrashSmoke();
    fx._crashExplodeTemplate = Effects::Explosion();
    fx._crashFireTemplate = Effects::Fire();
    fx._trailTemplate = Effects::SkidTrail();
}

/// The finish animation: the car body hops and spins once, about 1.5 s.
engine::AnimationClipPtr FinishClip() {
    // Built on the first call and shared from then on, so a change made to the clip for one car
    // would show on the others.
    static engine::AnimationClipPtr clip = [] {
        auto c = std::make_shared<engine::AnimationClip>("FinishHop", 1.5f);
        using K = engine::AnimationClip::Key;
        // The keys hold the body's whole position, not an offset from rest, so they start from
        // 0.6. The height runs 0.6, 2.8, 0.6, 1.2 and back to 0.6, which leaves the body where
        // BuildFrame put it.
        const float y = kBodyHeight;
        // This name has to stay equal to CarFactory::BODY, the name BuildFrame gives the body.
        c->Move("CarBody",
                {K{0.f, {0, y, 0}}, K{0.45f, {0, y + 2.2f, 0}}, K{0.9f, {0, y, 0}},
                 K{1.15f, {0, y + 0.6f, 0}}, K{1.5f, {0, y, 0}}},
                engine::AnimationClip::Ease::Smooth);
        // The turn is complete at 0.9 s, as the first hop lands; the last key holds 360 through
        // the small second hop.
        c->Turn("CarBody", {K{0.f, {0, 0, 0}}, K{0.9f, {0, 360, 0}}, K{1.5f, {0, 360, 0}}},
                engine::AnimationClip::Ease::Smooth);
        return engine::AnimationClipPtr(c);
    }();
    return clip;
}

}  // namespace

GameObject& CarFactory::Player(engine::Engine& e, const Vec3& position, float yaw,
                               const PlayerHookups& hookups, const CarSounds& sounds) {
    GameObject& root = e.CreateObject("PlayerCar");
    root.SetTag(game::Constants::Tags::PLAYER);
    root.transform.SetPosition(position);
    root.transform.SetEulerAngles({0, yaw, 0});
    Frame f = BuildFrame(e, root, Layers::PLAYER);

    // PlayerLook clamps the item number, so a look out of range still yields a model.
    GameObject& model = e.Instantiate(CarModels::PlayerLook(hookups.look));
    model.transform.SetParent(&f.modelSlot->transform, false);
    model.transform.SetLocalPosition({0, 0, 0});

    auto& move = root.AddComponent<game::CarMovement>();
    move._car = f.body;
    move._driftPoint = f.driftPoint;

    auto& hook = root.AddComponent<game::Grappling>();
    hook._goodDriftText = hookups.goodDriftText;
    hook._hookTemplate = Effects::Hook(true);
    hook._hookParent = f.hookParent;
    hook._leftHookPos = f.leftMarker;
    hook._rightHookPos = f.rightMarker;
    hook._clickListenerLeft = hookups.leftZone;
    hook._clickListenerRight = hookups.rightZone;
    hook._lineRenderer = f.rope;
    hook._distanceForGrapPoint = hookups.reach;
    // Overrides the width and colour BuildFrame chose, so this has to come after it.
    f.rope->width = 0.34f;
    f.rope->color = Palette::PLAYER_ROPE;

    AddAudio(e, root, root.AddComponent<game::AudioController>(), sounds);
    AddEffects(root.AddComponent<game::DriftVisualSystem>());

    auto& animator = root.AddComponent<engine::Animator>();
    animator.OnTrigger(game::Constants::Animations::FINISH_TRIGGER, FinishClip());
    auto& finish = root.AddComponent<game::AnimController>();
    finish._animator = &animator;
    finish._finishAnim = FinishClip();

    // The camera rig carries the pitch and frames the shot; the camera itself only leans in
    // drifts. Its lens sits on a boom behind, so leaning swings the view around the car
    // instead of swinging the car out of the picture.
    GameObject& rig = Child(e, root, "CameraRig");
    GameObject& camObject = Child(e, rig, "MainCamera");
    camObject.SetTag(engine::Camera::kMainCameraTag);
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.lensOffset = {0, 0, -44.f};
    cam.farClipPlane = 600.f;
    cam.backgroundColor = Palette::SKY;
    // ChaseRig looks for the car's movement and hook on its direct parent, so the rig must hang
    // from the root itself.
    auto& chase = rig.AddComponent<ChaseRig>();
    chase.camera = &cam;
    chase.corners = hookups.corners;
    cam.fieldOfView = chase.fieldOfView;
    // The pose ChaseRig itself gives the rig while its aim rests and nothing shakes, set here so
    // the view is framed before its first update.
    rig.transform.SetLocalPosition({0, chase.height, chase.lookAhead});
    rig.transform.SetLocalEulerAngles({chase.pitch, 0, 0});
    return root;
}

GameObject& CarFactory::Bot(engine::Engine& e, const Vec3& position, float yaw, float reach, float wheelSpin,
                            const CarSounds& sounds) {
    GameObject& root = e.CreateObject("Bot");
    root.SetTag(game::Constants::Tags::BOT);
    root.transform.SetPosition(position);
    root.transform.SetEulerAngles({0, yaw, 0});
    Frame f = BuildFrame(e, root, Layers::BOTS);

    root.AddComponent<game::BotInit>()._carParent = f.modelSlot;
    auto& move = root.AddComponent<game::BotMovement>();
    move._car = f.body;
    move._driftPoint = f.driftPoint;
    move._rotationAngle = wheelSpin;

    auto& hook = root.AddComponent<game::BotGrapplingSystem>();
    hook._hookTemplate = Effects::Hook(false);
    hook._hookParent = f.hookParent;
    hook._leftHookPos = f.leftMarker;
    hook._rightHookPos = f.rightMarker;
    // A bot's rope keeps the 0.16 width and the colour from BuildFrame.
    hook._lineRenderer = f.rope;
    hook._distanceForGrapPoint = reach;

    AddAudio(e, root, root.AddComponent<game::AudioController>(), sounds);
    AddEffects(root.AddComponent<game::DriftVisualSystem>());
    return root;
}

}  // namespace content
