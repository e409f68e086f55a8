#pragma once
// Small scenes for the bot and track tests: the headless game engine of
// HeadlessGameEngine.h and builders for the objects those tests need. Every builder fills an object
// while it is inactive and then wakes it, so the components see their fields set before their create
// callbacks run, as a scene load does.
#include <memory>
#include <string>

#include "HeadlessGameEngine.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/audio/SoundManager.h"
#include "game/bots/BotGrapplingSystem.h"
#include "game/bots/BotMovement.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace tether::test {

/// One frame that holds exactly one physics step.
constexpr double kStepFrame = 0.02;

/// A new inactive object; call Wake when its fields are set.
inline engine::GameObject& Dormant(engine::Engine& e, const std::string& name,
                                   engine::Transform* parent = nullptr) {
    engine::GameObject& o = e.CreateObject(name, parent);
    o.SetActive(false);
    return o;
}

inline void Wake(engine::GameObject& o) {
    o.SetActive(true);
}

/// A static box tagged `tag`, at `center`, on `layer`.
inline engine::GameObject& AddBox(engine::Engine& e, const std::string& tag, const engine::Vec3& center,
                                  const engine::Vec3& size, int layer = 0, bool trigger = false) {
    engine::GameObject& o = e.CreateObject(tag);
    o.SetTag(tag);
    o.SetLayer(layer);
    o.transform.SetPosition(center);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

/// A grapple point: tagged "GrapPoint", a post collider on layer 3.
inline engine::GameObject& AddGrapPoint(engine::Engine& e, const engine::Vec3& at, bool withCollider = true) {
    engine::GameObject& o = e.CreateObject("GrapPoint");
    o.SetTag(game::Constants::Tags::GRAP_POINT);
    o.SetLayer(3);
    o.transform.SetPosition(at);
    if (withCollider) o.AddComponent<engine::SphereCollider>().radius = 0.5f;
    return o;
}

/// The shared hook container.
inline engine::GameObject& AddHookPool(engine::Engine& e) {
    engine::GameObject& o = e.CreateObject("HookPool");
    o.SetTag(game::Constants::Tags::HOOK_POOL);
    return o;
}

/// A small trigger sphere, as a hook is.
inline engine::Template HookTemplate(const std::string& tag = "Untagged") {
    return engine::Template{[tag](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& h = e.CreateObject("Hook");
        h.SetTag(tag);
        auto& s = h.AddComponent<engine::SphereCollider>();
        s.radius = 0.3f;
        s.isTrigger = true;
        return h;
    }};
}

struct BotParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* driftPoint = nullptr;
    game::BotMovement* movement = nullptr;
    game::BotGrapplingSystem* grappling = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::BoxCollider* body = nullptr;
};

struct BotOptions {
    engine::Vec3 position{0.f};
    float yaw = 0.f;
    bool rigidbody = true;  ///< without one the bot stands where it is put
    bool hooks = true;
    float reach = 28.f;
};

/// A bot at the top level: tag "Bot", a body box, a rigid body without gravity (no
/// ground is needed) and frozen rotation, the movement and the hook, the body child
/// with its drift pivot, hook parent and the two markers.
inline BotParts AddBot(engine::Engine& e, const BotOptions& opt = {}) {
    BotParts b;
    engine::GameObject& root = Dormant(e, "Bot");
    root.SetTag(game::Constants::Tags::BOT);
    root.transform.SetPosition(opt.position);
    root.transform.SetEulerAngles(engine::Vec3(0.f, opt.yaw, 0.f));
    b.root = &root;
    b.body = &root.AddComponent<engine::BoxCollider>();
    b.body->size = engine::Vec3(2.f, 1.f, 4.f);
    if (opt.rigidbody) {
        b.rb = &root.AddComponent<engine::Rigidbody>();
        b.rb->useGravity = false;
        b.rb->constraints.freezeRotationX = b.rb->constraints.freezeRotationY =
            b.rb->constraints.freezeRotationZ = true;
    }
    b.car = &e.CreateObject("Car", &root.transform);
    b.driftPoint = &e.CreateObject("DriftPoint", &root.transform);
    b.driftPoint->transform.SetLocalPosition(engine::Vec3(0.f, 0.f, -1.f));
    engine::GameObject& hookParent = e.CreateObject("HookParent", &root.transform);
    engine::GameObject& left = e.CreateObject("LeftHookPos", &hookParent.transform);
    left.transform.SetLocalPosition(engine::Vec3(-1.f, 0.5f, 0.f));
    engine::GameObject& right = e.CreateObject("RightHookPos", &hookParent.transform);
    right.transform.SetLocalPosition(engine::Vec3(1.f, 0.5f, 0.f));

    b.movement = &root.AddComponent<game::BotMovement>();
    b.movement->_car = b.car;
    b.movement->_driftPoint = b.driftPoint;
    b.grappling = &root.AddComponent<game::BotGrapplingSystem>();
    if (opt.hooks) b.grappling->_hookTemplate = HookTemplate();
    b.grappling->_hookParent = &hookParent;
    b.grappling->_leftHookPos = &left;
    b.grappling->_rightHookPos = &right;
    b.grappling->_distanceForGrapPoint = opt.reach;
    Wake(root);
    return b;
}

/// Runs frames of `dt` until `seconds` of game time have passed.
inline void RunFor(engine::Engine& e, double seconds, double dt = kFrame) {
    const double end = e.GetTime().GameTime() + seconds - 1e-9;
    while (e.GetTime().GameTime() < end) e.Frame(dt);
}

/// Counts the raises of one event.
struct EventCounter : engine::Component {
    int count = 0;
    void Count() { ++count; }
};

}  // namespace tether::test
