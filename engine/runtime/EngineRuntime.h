#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runtime/EnginePhase.h"

namespace engine {

class RuntimeWindow;

/// An engine made by the EngineAssembler, with the window it draws into (none with the
/// null window). The window is made first and goes last, since the renderer needs its
/// context for as long as it lives.
class EngineRuntime {
public:
    ~EngineRuntime();
    EngineRuntime(const EngineRuntime&) = delete;
    EngineRuntime& operator=(const EngineRuntime&) = delete;

    Engine& GetEngine() { return *_engine; }
    bool HasWindow() const { return _window != nullptr; }
    /// Shows the frame and paces the loop (vsync, or 60 Hz where vsync is refused);
    /// nothing without a window.
    void Present();
    /// The phase of each of the engine's systems, in the order the engine runs them.
    const std::vector<EnginePhase>& SystemPhases() const { return _phases; }
    /// The engine alone, for a runtime without a window (the caller then owns it); null
    /// with a window, which must outlive its engine.
    std::unique_ptr<Engine> ReleaseEngine();

private:
    friend class EngineAssembler;
    EngineRuntime() = default;

    std::unique_ptr<RuntimeWindow> _window;
    std::unique_ptr<Engine> _engine;
    std::vector<EnginePhase> _phases;
};

}  // namespace engine
