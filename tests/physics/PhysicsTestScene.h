#pragma once
// A live engine with a physics world, and the small tools the physics tests share.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace tether::test {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

/// Counts the physics steps its object has seen.
class StepCounter : public Component {
public:
    void OnFixedUpdate() override { ++steps; }
    int steps = 0;
};

/// Writes every contact callback as "object:event:other" into a shared list.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& l) : lines(l) {}
    void OnTriggerEnter(Collider& o) override { Add("trigger-enter", o); }
    void OnTriggerExit(Collider& o) override { Add("trigger-exit", o); }
    void OnCollisionEnter(Collider& o) override { Add("enter", o); }
    void OnCollisionStay(Collider& o) override { Add("stay", o); }
    void OnCollisionExit(Collider& o) override { Add("exit", o); }

    std::vector<std::string>& lines;

private:
    void Add(const char* what, Collider& other) {
        lines.push_back(Object().Name() + ":" + what + ":" + other.Object().Name());
    }
};

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
}

inline int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return static_cast<int>(i);
    return -1;
}

struct PhysicsScene {
    Engine engine;
    PhysicsWorld& world;

    PhysicsScene() : world(engine.AddSystem(std::make_unique<PhysicsWorld>())) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    /// A box collider object at `position`, static unless given a body later.
    GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                    Transform* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.SetLayer(layer);
        o.transform.SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    /// A ground slab whose top face is at y = 0.
    GameObject& Ground(float halfWidth = 50.f) {
        return Box("ground", Vec3(0.f, -0.5f, 0.f), Vec3(2.f * halfWidth, 1.f, 2.f * halfWidth));
    }

    /// A dynamic box.
    Rigidbody& BodyBox(const std::string& name, const Vec3& position, const Vec3& size, bool gravity = true) {
        GameObject& o = Box(name, position, size);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = gravity;
        return rb;
    }
};

/// Eight corners of a box centred on the origin.
inline std::vector<Vec3> BoxPoints(const Vec3& size) {
    Vec3 h = size * 0.5f;
    std::vector<Vec3> p;
    for (int i = 0; i < 8; ++i) p.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    return p;
}

}  // namespace tether::test
