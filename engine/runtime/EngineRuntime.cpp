#include "engine/runtime/EngineRuntime.h"

#include "engine/runtime/internal/RuntimeWindow.h"

namespace engine {

EngineRuntime::~EngineRuntime() {
    if (_window) _window->ForgetRenderer();
    _engine.reset();  // the renderer goes while the context is still there
    _window.reset();
}

void EngineRuntime::Present() {
    if (_window) _window->Present();
}

std::unique_ptr<Engine> EngineRuntime::ReleaseEngine() {
    if (_window) return nullptr;
    return std::move(_engine);
}

}  // namespace engine
