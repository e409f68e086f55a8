/*
 * Builds an engine that draws into a real window, in two steps, and takes it down in the order the
 * GL context requires. MakeWindowedRuntime opens the window and gives a new engine its platform
 * and input; AddWindowedWorldSystems then adds the rest, with a renderer that asks the window for
 * its size through a callback. The platform and that callback hold bare pointers to the window, so
 * it must stay alive until the engine has gone. PresentFrame hands the drawn frame to the window.
 */
#include "engine/runtime/Windowed.h"

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#else
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#endif
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/AudioLink.h"
#include "engine/ui/UiSystem.h"

namespace engine {

#ifdef __EMSCRIPTEN__
using WindowPlatform = WebPlatform;
#else
using WindowPlatform = SdlPlatform;
#endif

WindowedRuntime::~WindowedRuntime() {
#ifdef __EMSCRIPTEN__
    if (window) window->SetContextHandlers({}, {});  // they call into the renderer
#endif
    engine.reset();  // the renderer goes while the context is still there
    window.reset();
}

std::unique_ptr<WindowedRuntime> MakeWindowedRuntime(bool offscreen, uint64_t seed) {
    RuntimeWindow::Options opts;
    opts.offscreen = offscreen;
    auto window = RuntimeWindow::Create(opts);
    if (!window) return nullptr;
    auto rt = std::make_unique<WindowedRuntime>();
    rt->window = std::move(window);
    rt->engine = std::make_unique<Engine>(seed);
    rt->engine->AddSystem(std::make_unique<WindowPlatform>(rt->window.get()));
    Input& input = rt->engine->AddSystem(std::make_unique<Input>());
    input.SetScreenSize(rt->window->DrawableSize());
    return rt;
}

bool AddWindowedWorldSystems(WindowedRuntime& rt, const std::string& settingsPath) {
    Engine& e = *rt.engine;
    RuntimeWindow* window = rt.window.get();
    GlRenderBackend::Options glOpts;
    glOpts.getProcAddress = &RuntimeWindow::GetProcAddress;
    glOpts.drawableSize = [window] { return window->DrawableSize(); };
    glOpts.contextAlive = [] { return RuntimeWindow::HasCurrentContext(); };
    auto backend = GlRenderBackend::Create(glOpts);
    // The backend is made before any system is added, so a failure leaves the engine with just
    // what it had before the call.
    if (!backend) return false;
#ifdef __EMSCRIPTEN__
    // A page's context can be taken away and given back: drawing stops with it, and the
    // renderer makes its GL objects again from what the engine still holds.
    GlRenderBackend* gl = backend.get();
    // The pointer was taken before `backend` moves into the RenderSystem: the move changes the
    // owner, not the address.
    window->SetContextHandlers([gl] { gl->DropGlObjects(); }, [gl] { gl->RebuildGlObjects(); });
#endif
    e.AddSystem(std::make_unique<UiSystem>());
    PhysicsWorld& physics = e.AddSystem(std::make_unique<PhysicsWorld>());
    e.AddSystem(std::make_unique<Tweens>());
    // Offscreen runs ask for the null backend even on a machine that has a sound card.
    e.AddSystem(std::make_unique<AudioSystem>(rt.window->Offscreen() ? AudioSystem::Backend::Null
                                                                     : AudioSystem::Backend::Auto));
    RenderSystem& render = e.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
    // The query holds a reference to the physics system, so it may run only while the engine still
    // has that system.
    render.SetPoseQuery([&physics](const GameObject& o, float alpha, Vec3& p, Quat& q) {
        return physics.InterpolatedPose(o, alpha, p, q);
    });
#ifdef __EMSCRIPTEN__
    // The page's files live in memory: the store reads the copy the browser kept.
    WebStorage::Restore(settingsPath);
#endif
    e.AddSystem(std::make_unique<SettingsStore>(settingsPath));
    LinkAudio(e);
    return true;
}

void PresentFrame(WindowedRuntime& rt) {
    rt.window->SwapAndPace();
}

}  // namespace engine
