/*
 * Builds a headless game in which tests drive the player's car frame by frame and read its state
 * directly. SetUp clears the game's static state, makes the engine with a clock the test controls,
 * and starts recording raised events; TearDown undoes this in an order that keeps late events away
 * from the fixture. A test then calls MakeCar and MakePoint, sets the race flags on `gm`, and
 * advances time with Frames, Steps or RunFor. Objects belong to the engine, so the pointers handed
 * out are valid only until the object is destroyed or the test ends.
 */
#pragma once
// A small headless scene around the player's car, shared by the car and hook tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Headless.h"
#include "game/audio/SoundManager.h"
#include "game/car/CarMovement.h"
#include "game/core/CarInfo.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/grappling/ClickListener.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"

namespace tether::test {

using engine::GameObject;
using engine::Vec3;
using game::EventManager;

/// Counts the physics steps the engine has run.
class StepCounter : public engine::Component {
public:
    // Steps reads this to know when enough physics steps have run, since a frame need not contain
    // one.
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
};

// `half` is half the edge, so the default cube is 1 unit wide and CubeMesh(1) is 2.
inline engine::MeshPtr CubeMesh(float half = 0.5f) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The three low bits of the index choose the sign on x, y and z: corner 5, binary 101, is
    // (half, -half, half). The index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back(Vec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
    // Twelve triangles, two for each face; the first two, from corners 0 to 3, make the face at z
    // = -half.
    mesh->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    return mesh;
}

/// The player's car: root (tag "Player", optional rigid body) with CarMovement and
/// Grappling; below it the body with CarInfo, four wheels and the drift pivot, and the
/// hook parent with the two markers. The two zones and the hook pool stand apart.
struct PlayerCar {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* driftPoint = nullptr;
    GameObject* wheels[4] = {};  // back left, back right, front left, front right
    GameObject* hookParent = nullptr;
    GameObject* leftMarker = nullptr;
    GameObject* rightMarker = nullptr;
    // Stays null when the car is made without a rigid body.
    engine::Rigidbody* rb = nullptr;
    game::CarMovement* movement = nullptr;
    game::Grappling* grappling = nullptr;
    // The zones are not children of the root, so destroying the car leaves them in place.
    game::ClickListener* left = nullptr;
    game::ClickListener* right = nullptr;
};

// Defaults describe a car at the origin with a body; a test names only what it changes, as in
// MakeCar({.rigidbody = false}).
struct CarOptions {
    Vec3 position{0.f};
    float yaw = 0.f;
    bool rigidbody = true;
    float mass = 1000.f;  // heavy, so one step's force hardly changes the speed
    // Off by default because the scene has no ground to hold the car up.
    bool gravity = false;
};

class PlayerCarScene : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine;
    // Running frames does not advance this; a test that needs wall time to pass must change it
    // itself.
    double now = 100.0;  // the wall clock the car reads
    StepCounter* counter = nullptr;
    // Kept in the order raised, so a test can check both how often and in what order events came.
    std::vector<EventManager::Event> events;
    game::GameManager* gm = nullptr;
    engine::Platform* platform = nullptr;

    void SetUp() override {
        // Static state outlives a test, so it is cleared before anything here can register with
        // it.
        EventManager::Reset();
        game::GameManager::ResetInstance();
        game::SoundManager::ResetInstance();
        engine = engine::MakeHeadlessEngine(1);
        engine->SetClock(std::make_unique<engine::FunctionClock>([this] { return now; }));
        platform = engine->FindSystem<engine::Platform>();
        gm = &engine->CreateObject("GameManager").AddComponent<game::GameManager>();
        counter = &engine->CreateObject("Steps").AddComponent<StepCounter>();
        // The observer takes a plain function and a context pointer, so the lambda captures
        // nothing and gets the fixture through `self`.
        EventManager::SetRaiseObserver(
            [](EventManager::Event e, void* self) {
                static_cast<PlayerCarScene*>(self)->events.push_back(e);
            },
            this);
    }

    void TearDown() override {
        // Detached first, so events raised during shutdown are not recorded. The engine is gone
        // before the static state is reset, so its objects still find that state while they are
        // being destroyed.
        EventManager::SetRaiseObserver(nullptr, nullptr);
        engine->Shutdown();
        engine.reset();
        EventManager::Reset();
        game::GameManager::ResetInstance();
        game::SoundManager::ResetInstance();
    }

    int Count(EventManager::Event e) const {
        int n = 0;
        for (auto x : events) n += x == e;
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    /// Runs frames until `n` more physics steps have run (a 1/60 s frame runs at most one).
    void Steps(int n) {
        // Counts from the steps already run, so successive calls add up. It waits on the counter
        // because frames and physics steps do not match one to one.
        int target = counter->steps + n;
        while (counter->steps < target) engine->Frame(1.0 / 60.0);
    }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds) {
        // The small slack in the loop absorbs rounding: sixty additions of 1/60 may end a hair
        // below 1.0, which would otherwise cost an extra frame.
        double end = engine->GetTime().GameTime() + seconds;
        while (engine->GetTime().GameTime() < end - 1e-9) engine->Frame(1.0 / 60.0);
    }

    // Grappling creates its hooks through this function. The collider is a trigger, so a hook
    // reports contact without pushing what it touches.
    static engine::Template HookTemplate() {
        return engine::Template{[](engine::Engine& e) -> GameObject& {
            GameObject& hook = e.CreateObject("Hook");
            hook.SetTag(game::Constants::Tags::PLAYER_HOOK);
            auto& c = hook.AddComponent<engine::SphereCollider>();
            c.isTrigger = true;
            c.radius = 0.3f;
            return hook;
        }};
    }

    // Builds the hierarchy first, then adds CarMovement and Grappling to the root and wires their
    // fields. No frame runs in between, so call this and finish any extra wiring before the first
    // Frames.
    PlayerCar MakeCar(const CarOptions& o = {}) {
        PlayerCar car;
        engine::Engine& e = *engine;
        car.root = &e.CreateObject("Player");
        car.root->SetTag(game::Constants::Tags::PLAYER);
        car.root->transform.SetPosition(o.position);
        car.root->transform.SetEulerAngles(Vec3(0.f, o.yaw, 0.f));
        if (o.rigidbody) {
            car.rb = &car.root->AddComponent<engine::Rigidbody>();
            car.rb->mass = o.mass;
            car.rb->useGravity = o.gravity;
            // Physics may then move the car but not turn it, so a contact or an off-centre force
            // cannot spoil the heading a test relies on.
            car.rb->constraints.freezeRotationX = car.rb->constraints.freezeRotationY =
                car.rb->constraints.freezeRotationZ = true;
        }
        car.body = &e.CreateObject("Body", &car.root->transform);
        car.body->AddComponent<engine::MeshFilter>().mesh = CubeMesh(0.5f);
        auto& info = car.body->AddComponent<game::CarInfo>();
        info.car = &car.body->AddComponent<engine::MeshRenderer>();
        // In the order of PlayerCar::wheels: back pair first, left before right, with forward
        // along +z.
        const Vec3 wheelAt[4] = {
            {-0.9f, -0.3f, -1.f}, {0.9f, -0.3f, -1.f}, {-0.9f, -0.3f, 1.f}, {0.9f, -0.3f, 1.f}};
        for (int i = 0; i < 4; ++i) {
            car.wheels[i] = &e.CreateObject("Wheel", &car.body->transform);
            car.wheels[i]->transform.SetLocalPosition(wheelAt[i]);
            car.wheels[i]->AddComponent<engine::MeshFilter>().mesh = CubeMesh(0.3f);
        }
        info.wheelBackLeft = car.wheels[0];
        info.wheelBackRight = car.wheels[1];
        info.wheelFrontLeft = car.wheels[2];
        info.wheelFrontRight = car.wheels[3];
        car.driftPoint = &e.CreateObject("DriftPoint", &car.body->transform);

        car.hookParent = &e.CreateObject("Hooks", &car.root->transform);
        // The markers are a unit to each side and half a unit up; a hook that is put away rests at
        // its marker.
        car.leftMarker = &e.CreateObject("LeftHookPos", &car.hookParent->transform);
        car.leftMarker->transform.SetLocalPosition(Vec3(-1.f, 0.5f, 0.f));
        car.rightMarker = &e.CreateObject("RightHookPos", &car.hookParent->transform);
        car.rightMarker->transform.SetLocalPosition(Vec3(1.f, 0.5f, 0.f));
        // Some tests make several cars in one engine, so the pool is created once and then shared.
        if (!e.FindWithTag(game::Constants::Tags::HOOK_POOL))
            e.CreateObject("HookPool").SetTag(game::Constants::Tags::HOOK_POOL);
        car.left = &e.CreateObject("LeftZone").AddComponent<game::ClickListener>();
        car.right = &e.CreateObject("RightZone").AddComponent<game::ClickListener>();

        car.movement = &car.root->AddComponent<game::CarMovement>();
        car.movement->_car = car.body;
        car.movement->_driftPoint = car.driftPoint;
        car.grappling = &car.root->AddComponent<game::Grappling>();
        car.grappling->_hookTemplate = HookTemplate();
        car.grappling->_hookParent = car.hookParent;
        car.grappling->_leftHookPos = car.leftMarker;
        car.grappling->_rightHookPos = car.rightMarker;
        car.grappling->_clickListenerLeft = car.left;
        car.grappling->_clickListenerRight = car.right;
        // Many distances in the tests rest on this reach, such as the boundary case at 28 and the
        // sideways throw of 28 / 4.5.
        car.grappling->_distanceForGrapPoint = 28.f;
        return car;
    }

    /// A grapple point on the grapple layer with a collider the aiming ray can hit.
    game::GrapPoint* MakePoint(const Vec3& at, bool withCollider = true) {
        GameObject& p = engine->CreateObject("Post");
        p.SetTag(game::Constants::Tags::GRAP_POINT);
        p.SetLayer(3);
        p.transform.SetPosition(at);
        // The radius shifts where the aiming ray ends: a post at x = 12 is hit at about 11.5 from
        // the car's side. Without the collider the ray passes through.
        if (withCollider) p.AddComponent<engine::SphereCollider>().radius = 0.5f;
        return &p.AddComponent<game::GrapPoint>();
    }
};

}  // namespace tether::test
