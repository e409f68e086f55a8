/*
 * Turns a BackendChoice into a running engine. Build checks the choice, opens the window, makes
 * the engine, walks kEnginePhases to add the systems of each phase, and wires systems to each
 * other at the end. The steps share the runtime being filled: later ones read its window, and
 * AddService grows its engine and its phase list together. A step that can fail fills `error` and
 * returns false, and Build then drops the half-made runtime, whose destructor takes the engine
 * down before the window.
 */
#include "engine/runtime/EngineAssembler.h"

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlRenderBackend.h"
#include "engine/runtime/AudioDevice.h"
#include "engine/runtime/internal/AudioLink.h"
#include "engine/runtime/internal/RuntimeWindow.h"
#include "engine/ui/UiSystem.h"
#ifdef TETHER_WITH_WEB
#include "engine/platform/web/WebStorage.h"
#endif

namespace engine {

const char* PhaseName(EnginePhase phase) {
    switch (phase) {
        case EnginePhase::Platform:
            return "platform";
        case EnginePhase::Input:
            return "input";
        case EnginePhase::Sources:
            return "sources";
        case EnginePhase::Ui:
            return "ui";
        case EnginePhase::Physics:
            return "physics";
        case EnginePhase::Tweens:
            return "tweens";
        case EnginePhase::Audio:
            return "audio";
        case EnginePhase::Render:
            return "render";
        case EnginePhase::Store:
            return "store";
        case EnginePhase::Observers:
            return "observers";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler's switch
    // warning can point at a phase added without a name.
    return "?";
}

EngineAssembler::EngineAssembler(BackendChoice backends, uint64_t seed)
    : _backends(std::move(backends)), _seed(seed) {}

EngineAssembler::~EngineAssembler() = default;

std::unique_ptr<EngineRuntime> EngineAssembler::Build(std::string& error) {
    error.clear();
    if (_built) {
        error = "an assembler builds one engine";
        return nullptr;
    }
    // Set before anything can fail, so a failed Build uses the assembler up too: by then the
    // caller's systems may have been moved out of _callerSystems.
    _built = true;
    if (!CheckChoice(error)) return nullptr;
    // Plain `new`, because the constructor is private and open to this class as a friend, not to
    // make_unique.
    std::unique_ptr<EngineRuntime> runtime(new EngineRuntime());
    if (!OpenWindow(*runtime, error)) return nullptr;
    runtime->_engine = std::make_unique<Engine>(_seed);
    for (EnginePhase phase : kEnginePhases)
        if (!AddPhase(*runtime, phase, error)) return nullptr;
    // Wiring looks systems up in the engine, so it has to wait until the phases have added them.
    Wire(runtime->GetEngine());
    return runtime;
}

std::unique_ptr<Engine> EngineAssembler::BuildEngine(std::string& error) {
    // Refused before Build runs, since ReleaseEngine would give null for a runtime with a window.
    // _built stays unset, so Build can still be called afterwards.
    if (_backends.window != BackendChoice::Window::Null) {
        error = "an engine with a window needs its runtime, which keeps the window";
        return nullptr;
    }
    auto runtime = Build(error);
    return runtime ? runtime->ReleaseEngine() : nullptr;
}

// The result is read from `error`, which Build has cleared. Each failed check overwrites the
// message before it: GLES without a window plus a File store without a path reports only the path.
bool EngineAssembler::CheckChoice(std::string& error) const {
    using Window = BackendChoice::Window;
    const Window window = _backends.window;
#ifndef TETHER_WITH_SDL
    if (window == Window::Sdl) error = "this build has no SDL window";
#endif
#ifndef TETHER_WITH_WEB
    if (window == Window::Web) error = "only a browser build has a page's canvas";
#endif
    if (_backends.render == BackendChoice::Render::Gles && window == Window::Null)
        error = "the GLES renderer needs a window";
    if (_backends.store == BackendChoice::Store::File && _backends.settingsPath.empty())
        error = "a settings file needs a path";
    return error.empty();
}

bool EngineAssembler::OpenWindow(EngineRuntime& runtime, std::string& error) {
    // CheckChoice has refused a window backend this build does not link.
    if (_backends.window == BackendChoice::Window::Null) return true;
#ifdef TETHER_WITH_SDL
    if (_backends.window == BackendChoice::Window::Sdl) runtime._window = OpenSdlWindow(_backends.offscreen);
#endif
#ifdef TETHER_WITH_WEB
    if (_backends.window == BackendChoice::Window::Web) runtime._window = OpenWebCanvas();
#endif
    if (!runtime._window) error = "no graphics context could be created";
    return runtime._window != nullptr;
}

bool EngineAssembler::AddPhase(EngineRuntime& runtime, EnginePhase phase, std::string& error) {
    // Null in a run without a window; the phases below then fall back to what needs none.
    RuntimeWindow* window = runtime._window.get();
    switch (phase) {
        case EnginePhase::Platform:
            AddService(runtime, phase, window ? window->MakePlatform() : std::make_unique<Platform>());
            break;
        case EnginePhase::Input: {
            auto input = std::make_unique<Input>();
            if (window) input->SetScreenSize(window->DrawableSize());
            AddService(runtime, phase, std::move(input));
            break;
        }
        case EnginePhase::Ui:
            AddService(runtime, phase, std::make_unique<UiSystem>());
            break;
        case EnginePhase::Physics:
            AddService(runtime, phase, std::make_unique<PhysicsWorld>());
            break;
        case EnginePhase::Tweens:
            AddService(runtime, phase, std::make_unique<Tweens>());
            break;
        case EnginePhase::Audio: {
            // A window that turned out offscreen (SDL's fallback with no display) has no
            // one to listen either.
            auto device = _backends.audio;
            // Only Device is swapped, so a Loopback choice keeps its mixer on an offscreen window.
            if (device == BackendChoice::Audio::Device && window && window->Offscreen())
                device = BackendChoice::Audio::Null;
            AddService(runtime, phase, MakeAudioSystem(device));
            break;
        }
        case EnginePhase::Render:
            return AddRenderer(runtime, error);
        case EnginePhase::Store:
            AddStore(runtime);
            break;
        case EnginePhase::Sources:
        case EnginePhase::Observers:
            // The whole list is scanned for each of the two phases, which keeps the order of
            // adding within a phase: observer A, source B, source C end up as B, C in Sources and
            // A in Observers. Moved-out entries stay behind as null, but their phase does not come
            // round again.
            for (auto& [p, system] : _callerSystems)
                if (p == phase) AddService(runtime, phase, std::move(system));
            break;
    }
    return true;
}

// Systems are added only through here, one phase entry for each, so entry i of _phases belongs to
// the i-th system. A phase with no systems leaves no entry.
void EngineAssembler::AddService(EngineRuntime& runtime, EnginePhase phase, std::unique_ptr<System> system) {
    runtime._engine->AddSystem(std::move(system));
    runtime._phases.push_back(phase);
}

bool EngineAssembler::AddRenderer(EngineRuntime& runtime, std::string& error) {
    RuntimeWindow* window = runtime._window.get();
    if (_backends.render == BackendChoice::Render::Null) {
        AddService(runtime, EnginePhase::Render, RenderSystem::CreateNull());
        return true;
    }
    // The window is not null from here on, as CheckChoice refuses GLES without one.
    GlRenderBackend::Options options;
    options.getProcAddress = window->ProcLoader();
    // These callbacks hold the bare window pointer, which is valid because the runtime destroys
    // the engine, and the renderer with it, before the window.
    options.drawableSize = [window] { return window->DrawableSize(); };
    options.contextAlive = [window] { return window->HasCurrentContext(); };
    auto backend = GlRenderBackend::Create(options);
    if (!backend) {
        error = "the renderer could not start";
        return false;
    }
    // Done while `backend` still owns the object; the move below hands over ownership without
    // changing its address. The runtime's destructor calls ForgetRenderer before the engine goes.
    window->WatchContext(*backend);
    AddService(runtime, EnginePhase::Render, std::make_unique<RenderSystem>(std::move(backend)));
    return true;
}

void EngineAssembler::AddStore(EngineRuntime& runtime) {
    const bool file = _backends.store == BackendChoice::Store::File;
#ifdef TETHER_WITH_WEB
    // The page's files live in memory: the store reads the copy the browser kept.
    if (file) WebStorage::Restore(_backends.settingsPath);
#endif
    // The path is passed on for File only, so one set next to Memory is ignored.
    AddService(runtime, EnginePhase::Store,
               std::make_unique<SettingsStore>(file ? _backends.settingsPath : ""));
}

void EngineAssembler::Wire(Engine& engine) {
    // Bodies are drawn between their last two physics poses.
    if (auto* physics = engine.FindSystem<PhysicsWorld>()) {
        // The renderer needs no null check, as the Render phase either added one or ended Build.
        engine.FindSystem<RenderSystem>()->SetPoseQuery(
            [physics](const GameObject& o, float alpha, Vec3& p, Quat& q) {
                return physics->InterpolatedPose(o, alpha, p, q);
            });
    }
    LinkAudio(engine);
}

}  // namespace engine
