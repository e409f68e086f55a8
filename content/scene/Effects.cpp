/*
 * Builds the templates that the scene copies for smoke, skid marks, explosions, fire, confetti and
 * hooks. Each function returns a Template holding a lambda, so no object exists until that lambda
 * is run with an engine. Five of the effects are particle systems; four of them share one helper
 * that creates the object, applies the settings and reserves the particles, while confetti does
 * the same by hand. The hooks share their claw meshes, which are built once.
 */
#include "content/scene/Effects.h"

#include "content/scene/Layers.h"
#include "content/scene/Palette.h"
#include "content/scene/SceneKit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/Constants.h"

namespace content {

using engine::ParticleSystem;
using engine::Vec3;
using engine::Vec4;

namespace {

// Wraps a setup function in a template. The lambda keeps the name as a bare pointer, so it must
// outlive the template, as string literals do. Setup is a plain function pointer, so the lambdas
// passed in cannot capture anything.
engine::Template Particles(const char* name, void (*setup)(ParticleSystem&)) {
    return engine::Template{[name, setup](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject(name);
        auto& p = o.AddComponent<ParticleSystem>();
        setup(p);
        // Comes after setup, so the system already has its particle limit when it reserves.
        p.Reserve();  // at load, not at the first burst in the race
        return o;
    }};
}

}  // namespace

engine::Template Effects::TyreSmoke() {
    return Particles("TyreSmoke", [](ParticleSystem& p) {
        p.simulationSpace = ParticleSystem::Space::World;
        p.rateOverTime = 28.f;
        p.startLifetime = {0.7f, 1.2f};
        p.startSpeed = {1.5f, 4.f};
        p.startSize = {3.f, 5.f};
        p.startColor = Vec4(0.86f, 0.86f, 0.88f, 0.55f);
        p.shapeAngle = 35.f;
        p.shapeRadius = 1.f;
        p.drag = 1.2f;
        p.colorOverLifetime = {{0.f, Vec4(1, 1, 1, 0.9f)}, {1.f, Vec4(1, 1, 1, 0.f)}};
        p.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 2.2f}};
        // At 28 a second and at most 1.2 s of life, about 34 puffs are alive at once, well below
        // this cap. Raise it along with the rate or the lifetime.
        p.maxParticles = 80;
    });
}

engine::Template Effects::SkidTrail() {
    return engine::Template{[](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject("SkidTrail");
        auto& t = o.AddComponent<engine::TrailRenderer>();
        t.alignment = engine::TrailRenderer::Alignment::Flat;
        t.time = 2.5f;
        t.width = 1.4f;  // times the copy's scale of 0.3: a tyre's width
        t.color = Vec4(0.08f, 0.08f, 0.09f, 0.55f);
        // A new point needs 0.4 units of movement, so a larger value gives fewer points and
        // coarser curves.
        t.minVertexDistance = 0.4f;
        return o;
    }};
}

engine::Template Effects::CrashSmoke() {
    return Particles("CrashSmoke", [](ParticleSystem& p) {
        p.simulationSpace = ParticleSystem::Space::World;
        p.rateOverTime = 14.f;
        p.startLifetime = {2.f, 3.2f};
        p.startSpeed = {1.5f, 3.f};
        p.startSize = {1.5f, 2.5f};
        p.startColor = Vec4(0.2f, 0.2f, 0.22f, 0.75f);
        p.shapeAngle = 15.f;
        p.shapeRadius = 0.6f;
        // The negative sign turns gravity round, so the smoke drifts gently upward instead of
        // falling.
        p.gravityModifier = -0.05f;
        p.colorOverLifetime = {
            {0.f, Vec4(1, 1, 1, 0.f)}, {0.1f, Vec4(1, 1, 1, 1)}, {1.f, Vec4(1.6f, 1.6f, 1.6f, 0.f)}};
        p.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 3.f}};
        // 14 a second for up to 3.2 s makes about 45 alive at once, half of this cap.
        p.maxParticles = 90;
    });
}

engine::Template Effects::Explosion() {
    return Particles("Explosion", [](ParticleSystem& p) {
        p.simulationSpace = ParticleSystem::Space::World;
        p.looping = false;
        p.duration = 1.2f;
        p.rateOverTime = 0.f;
        // With a rate of 0, this burst is the sole source: 70 particles at time 0, which must stay
        // within the cap of 90 below.
        p.bursts = {{0.f, 70}};
        p.shape = ParticleSystem::Shape::Sphere;
        p.shapeRadius = 0.1f;
        p.startLifetime = {0.35f, 0.9f};
        p.startSpeed = {0.8f, 2.2f};
        p.startSize = {0.25f, 0.6f};
        p.startColorChoices = {Vec4(1.f, 0.85f, 0.3f, 1.f), Vec4(1.f, 0.5f, 0.12f, 1.f),
                               Vec4(0.95f, 0.25f, 0.08f, 1.f)};
        p.drag = 2.5f;
        p.additive = true;
        p.colorOverLifetime = {
            {0.f, Vec4(1, 1, 1, 1)}, {0.6f, Vec4(1, 0.7f, 0.5f, 0.7f)}, {1.f, Vec4(0.4f, 0.2f, 0.1f, 0.f)}};
        p.sizeOverLifetime = {{0.f, 0.5f}, {0.3f, 1.4f}, {1.f, 1.8f}};
        p.maxParticles = 90;
    });
}

engine::Template Effects::Fire() {
    return Particles("Fire", [](ParticleSystem& p) {
        p.simulationSpace = ParticleSystem::Space::World;
        p.playOnAwake = true;  // the fire shows when its object is switched on
        p.rateOverTime = 36.f;
        p.startLifetime = {0.45f, 0.8f};
        p.startSpeed = {2.f, 3.5f};
        p.startSize = {0.8f, 1.4f};
        p.startColorChoices = {Vec4(1.f, 0.8f, 0.25f, 0.9f), Vec4(1.f, 0.45f, 0.1f, 0.9f)};
        p.shapeAngle = 12.f;
        p.shapeRadius = 0.7f;
        p.additive = true;
        p.colorOverLifetime = {
            {0.f, Vec4(1, 1, 1, 1)}, {0.7f, Vec4(1, 0.5f, 0.3f, 0.6f)}, {1.f, Vec4(0.5f, 0.1f, 0.f, 0.f)}};
        // The flames shrink as they age, to 0.3 of their size, where both smokes grow.
        p.sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.3f}};
        // 36 a second for at most 0.8 s keeps about 29 alive.
        p.maxParticles = 60;
    });
}

engine::Template Effects::Confetti() {
    // Written out instead of going through Particles because the object also needs its tag; it
    // therefore has to call Reserve itself.
    return engine::Template{[](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject("Confetti");
        o.SetTag(game::Constants::Tags::CRACKER);
        auto& p = o.AddComponent<ParticleSystem>();
        p.simulationSpace = ParticleSystem::Space::World;
        p.looping = false;
        p.duration = 3.f;
        p.rateOverTime = 0.f;
        // The second burst comes at 0.35 s, while the first lives at least 2.2 s, so all 150
        // pieces are in the air together. The cap of 200 has to cover the sum, not just the larger
        // burst.
        p.bursts = {{0.f, 90}, {0.35f, 60}};
        p.shapeAngle = 22.f;
        p.shapeRadius = 0.4f;
        p.startLifetime = {2.2f, 3.5f};
        p.startSpeed = {12.f, 19.f};
        p.startSize = {0.35f, 0.6f};
        p.startColorChoices = {Vec4(1, 0.3f, 0.35f, 1),  Vec4(1, 0.85f, 0.2f, 1),  Vec4(0.3f, 0.8f, 1, 1),
                               Vec4(0.45f, 1, 0.45f, 1), Vec4(0.85f, 0.45f, 1, 1), Vec4(1, 1, 1, 1)};
        p.gravityModifier = 0.35f;
        p.drag = 0.9f;
        p.look = ParticleSystem::Look::Solid;
        p.colorOverLifetime = {{0.f, Vec4(1)}, {0.85f, Vec4(1)}, {1.f, Vec4(1, 1, 1, 0)}};
        p.maxParticles = 200;
        p.Reserve();
        return o;
    }};
}

engine::Template Effects::Hook(bool player) {
    // Builds a claw from a ball, a cone turned 90 degrees about x and set forward along z, and a
    // crossbar. Size scales the parts and their offsets alike, so the proportions hold; the
    // crossbar keeps its own grey whatever the colour passed in.
    auto clawOf = [](float size, Vec4 colour) {
        return engine::MeshBuilder::Merge({
            {engine::MeshBuilder::Sphere(0.32f * size, 10), engine::MeshBuilder::Placement({0, 0, 0}),
             colour},
            {engine::MeshBuilder::Cone(0.26f * size, 0.7f * size, 10),
             engine::MeshBuilder::Placement({0, 0, 0.45f * size}, {90, 0, 0}), colour},
            {engine::MeshBuilder::Box(Vec3(1.0f, 0.12f, 0.14f) * size),
             engine::MeshBuilder::Placement({0, 0, 0.15f * size}), Vec4(0.55f, 0.58f, 0.62f, 1)},
        });
    };
    // The player's claw is larger and bright, so a throw is seen at once; the catch area
    // (the collider) is the same for every hook.
    static engine::MeshPtr botClaw = clawOf(1.f, Palette::HOOK);
    static engine::MeshPtr playerClaw = clawOf(1.6f, Palette::PLAYER_HOOK);
    // Both meshes are static: the first call builds the two of them, whichever hook it asks for,
    // and later calls reuse them.
    engine::MeshPtr claw = player ? playerClaw : botClaw;
    return engine::Template{[player, claw](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject(player ? "HookPlayer" : "HookBot");
        if (player) o.SetTag(game::Constants::Tags::PLAYER_HOOK);
        o.SetLayer(Layers::HOOKS);
        AddMesh(o, claw, VertexColours());
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.isTrigger = true;
        // Set apart from the claw's size: the ball has a radius of 0.32 on a bot's hook and about
        // 0.51 on the player's, yet both catch within 0.9.
        c.radius = 0.9f;
        return o;
    }};
}

}  // namespace content
