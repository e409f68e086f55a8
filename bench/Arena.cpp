#include "bench/Arena.h"

#include <cmath>

#include "content/scene/CarFactory.h"
#include "content/scene/CarModels.h"
#include "content/scene/Layers.h"
#include "content/scene/LevelScene.h"
#include "content/scene/SceneKit.h"
#include "content/sounds/GameSounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Headless.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/sdk/SocialSdk.h"

namespace bench {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kLaneWidth = 12.f;
constexpr float kRowLength = 24.f;
constexpr float kPostSpacing = 40.f;

void ResetGlobals() {
    game::EventManager::Reset();
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
    game::SocialSdk::Reset();
}

const content::CarSounds& Sounds() {
    static const content::CarSounds car = content::CarSoundsOf(content::ComposeGameSounds());
    return car;
}

void BuildPosts(engine::Engine& e, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float origin = -0.5f * kPostSpacing * static_cast<float>(side - 1);
    for (int i = 0; i < count; ++i) {
        // Offset from the lanes, so bots pass posts at a drifting distance.
        content::BuildGrapPost(
            e, Vec3(origin + kPostSpacing * static_cast<float>(i % side) + 0.5f * kLaneWidth, 0.f,
                    origin + kPostSpacing * static_cast<float>(i / side)));
    }
}

void BuildArena(engine::Engine& e, int bots, int posts) {
    GameObject& managers = e.CreateObject("Managers");
    auto& gm = managers.AddComponent<game::GameManager>();
    gm.simpleCars = content::CarModels::SimplePool();
    gm.hardCars = content::CarModels::HardPool();
    e.CreateObject("HookPool").SetTag(game::Constants::Tags::HOOK_POOL);

    GameObject& ground = e.CreateObject("Ground");
    ground.transform.SetPosition(Vec3(0.f, -0.5f, 0.f));
    ground.SetLayer(content::Layers::GROUND);
    auto& gc = ground.AddComponent<engine::BoxCollider>();
    gc.size = Vec3(8000.f, 1.f, 8000.f);
    gc.material.friction = 0.f;

    const int lanes = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bots))));
    const float x0 = -0.5f * kLaneWidth * static_cast<float>(lanes - 1);
    for (int i = 0; i < bots; ++i) {
        Vec3 at(x0 + kLaneWidth * static_cast<float>(i % lanes), 0.6f,
                kRowLength * static_cast<float>(i / lanes));
        content::CarFactory::Bot(e, at, 0.f, 28.f, 80.f, Sounds());
    }
    BuildPosts(e, posts);
}

}  // namespace

Arena::Arena(int bots, int posts) {
    ResetGlobals();
    _engine = engine::MakeHeadlessEngine(1, "");
    if (auto* render = _engine->FindSystem<engine::RenderSystem>()) render->SetUnseen(true);  // as --headless
    if (auto* physics = _engine->FindSystem<engine::PhysicsWorld>()) content::Layers::Apply(*physics);
    _engine->Scenes().Register("Arena", {[bots, posts](engine::Engine& e) { BuildArena(e, bots, posts); }});
    _engine->Scenes().Load("Arena");
    Frame();  // builds and wakes the scene
    Frame();  // start callbacks
    if (auto* gm = game::GameManager::Instance) gm->isGamePlaying = true;
}

Arena::~Arena() {
    // The engine goes first, so that its objects are destroyed while the game's globals are still
    // in place.
    _engine.reset();
    ResetGlobals();
}

}  // namespace bench
