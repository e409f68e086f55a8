#include "engine/runtime/Windowed.h"

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

WindowedRuntime::~WindowedRuntime() {
    engine.reset();  // the renderer goes while the context is still there
    window.reset();
}

std::unique_ptr<WindowedRuntime> MakeWindowedRuntime(bool offscreen, uint64_t seed) {
    SdlWindow::Options opts;
    opts.offscreen = offscreen;
    auto window = SdlWindow::Create(opts);
    if (!window) return nullptr;
    auto rt = std::make_unique<WindowedRuntime>();
    rt->window = std::move(window);
    rt->engine = std::make_unique<Engine>(seed);
    rt->engine->AddSystem(std::make_unique<SdlPlatform>(rt->window.get()));
    Input& input = rt->engine->AddSystem(std::make_unique<Input>());
    input.SetScreenSize(rt->window->DrawableSize());
    return rt;
}

bool AddWindowedWorldSystems(WindowedRuntime& rt, const std::string& settingsPath) {
    Engine& e = *rt.engine;
    SdlWindow* window = rt.window.get();
    GlRenderBackend::Options glOpts;
    glOpts.getProcAddress = &SdlWindow::GetProcAddress;
    glOpts.drawableSize = [window] { return window->DrawableSize(); };
    glOpts.contextAlive = [] { return SdlWindow::HasCurrentContext(); };
    auto backend = GlRenderBackend::Create(glOpts);
    if (!backend) return false;
    e.AddSystem(std::make_unique<UiSystem>());
    PhysicsWorld& physics = e.AddSystem(std::make_unique<PhysicsWorld>());
    e.AddSystem(std::make_unique<Tweens>());
    e.AddSystem(std::make_unique<AudioSystem>(rt.window->Offscreen() ? AudioSystem::Backend::Null
                                                                     : AudioSystem::Backend::Auto));
    RenderSystem& render = e.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
    render.SetPoseQuery([&physics](const GameObject& o, float alpha, Vec3& p, Quat& q) {
        return physics.InterpolatedPose(o, alpha, p, q);
    });
    e.AddSystem(std::make_unique<SettingsStore>(settingsPath));
    return true;
}

void PresentFrame(WindowedRuntime& rt) { rt.window->SwapAndPace(); }

}  // namespace engine
