// One physics step of a level-sized world, and one ray cast in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

/// Listens to its car's contacts, as the game's car components do.
class CarListener : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionEnter(Collider&) override { ++events; }
    void OnCollisionStay(Collider&) override { ++events; }
    int events = 0;
};

/// Ten lanes along x, each between two walls of ten segments (200 walls), six waypoint
/// triggers across each lane (60), one car per lane (10) with a crash sensor below it,
/// and a ground slab under everything.
struct Level {
    Engine engine;
    PhysicsWorld& world;
    std::vector<Rigidbody*> cars;
    std::vector<float> heading;  // +1 or -1 along x

    Level() : world(engine.AddSystem(std::make_unique<PhysicsWorld>())) {
        auto box = [&](const char* name, Vec3 at, Vec3 size, Transform* parent = nullptr) -> BoxCollider& {
            GameObject& o = engine.CreateObject(name, parent);
            o.transform.SetPosition(at);
            BoxCollider& c = o.AddComponent<BoxCollider>();
            c.size = size;
            return c;
        };
        box("ground", Vec3(50.f, -0.5f, 45.f), Vec3(140.f, 1.f, 130.f));
        for (int lane = 0; lane < 10; ++lane) {
            float z = lane * 10.f;
            for (int s = 0; s < 10; ++s)
                for (float side : {-5.f, 5.f})
                    box("wall", Vec3(s * 10.f + 5.f, 1.f, z + side), Vec3(10.f, 2.f, 0.5f));
            for (int w = 0; w < 6; ++w)
                box("waypoint", Vec3(10.f + w * 16.f, 1.f, z), Vec3(1.f, 2.f, 8.f)).isTrigger = true;
            GameObject& car = engine.CreateObject("car");
            car.transform.SetPosition(Vec3(5.f + lane * 7.f, 0.6f, z));
            Rigidbody& rb = car.AddComponent<Rigidbody>();
            rb.constraints.freezeRotationX = rb.constraints.freezeRotationY = rb.constraints.freezeRotationZ =
                true;
            car.AddComponent<BoxCollider>().size = Vec3(4.f, 1.2f, 2.f);
            car.AddComponent<CarListener>();
            box("sensor", car.transform.Position() + Vec3(0.f, 0.1f, 0.f), Vec3(4.2f, 1.2f, 2.2f),
                &car.transform)
                .isTrigger = true;
            cars.push_back(&rb);
            heading.push_back(1.f);
        }
        engine.Frame(0.0);  // start callbacks, no physics step yet
    }

    /// Each car runs up and down its lane at 15 units/s, through the waypoints.
    void Drive() {
        for (size_t i = 0; i < cars.size(); ++i) {
            float x = cars[i]->GetTransform().Position().x;
            if (x > 95.f) heading[i] = -1.f;
            if (x < 5.f) heading[i] = 1.f;
            Vec3 v = cars[i]->Velocity();
            cars[i]->SetVelocity(Vec3(15.f * heading[i], v.y, 0.f));
        }
    }
};

void BM_PhysicsStepLevel(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 100; ++i) {  // settle on the ground, triggers in use
        level.Drive();
        level.world.PhysicsStep(level.engine, 0.02f);
    }
    for (auto _ : state) {
        level.Drive();
        level.world.PhysicsStep(level.engine, 0.02f);
    }
    state.counters["contacts"] = static_cast<double>(level.world.ContactCount());
    state.counters["colliders"] = static_cast<double>(level.world.ColliderCount());
}
BENCHMARK(BM_PhysicsStepLevel)->Unit(benchmark::kMicrosecond);

void BM_RaycastLookAhead(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 20; ++i) level.world.PhysicsStep(level.engine, 0.02f);
    Transform& car = level.cars[3]->GetTransform();
    RaycastHit hit;
    bool any = false;
    for (auto _ : state) {
        // A bot's look-ahead: 40 units across the lane from inside its own car, default mask.
        any = level.world.Raycast(car.Position(), kRight, 40.f, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = any ? 1.0 : 0.0;
}
BENCHMARK(BM_RaycastLookAhead)->Unit(benchmark::kMicrosecond);

}  // namespace
