#include "engine/runtime/Headless.h"

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/AudioLink.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void AddHeadlessInputSystems(Engine& engine) {
    engine.AddSystem(std::make_unique<Platform>());
    engine.AddSystem(std::make_unique<Input>());
}

void AddHeadlessWorldSystems(Engine& engine, const std::string& settingsPath) {
    engine.AddSystem(std::make_unique<UiSystem>());
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<Tweens>());
    engine.AddSystem(std::make_unique<AudioSystem>(AudioSystem::Backend::Null));
    RenderSystem& render = engine.AddSystem(RenderSystem::CreateNull());
    render.SetPoseQuery([&physics](const GameObject& o, float alpha, Vec3& p, Quat& q) {
        return physics.InterpolatedPose(o, alpha, p, q);
    });
    engine.AddSystem(std::make_unique<SettingsStore>(settingsPath));
    LinkAudio(engine);
}

std::unique_ptr<Engine> MakeHeadlessEngine(uint64_t seed, const std::string& settingsPath) {
    auto engine = std::make_unique<Engine>(seed);
    AddHeadlessInputSystems(*engine);
    AddHeadlessWorldSystems(*engine, settingsPath);
    return engine;
}

}  // namespace engine
