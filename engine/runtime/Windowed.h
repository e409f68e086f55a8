#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

#ifdef __EMSCRIPTEN__
class WebCanvas;
using RuntimeWindow = WebCanvas;  // in a browser the page's canvas is the window
#else
class SdlWindow;
using RuntimeWindow = SdlWindow;
#endif

/// A window (or SDL's offscreen surface) with its GL context, and the engine on it. The
/// window is made first and goes last, since the renderer needs its context.
struct WindowedRuntime {
    std::unique_ptr<RuntimeWindow> window;
    std::unique_ptr<Engine> engine;
    ~WindowedRuntime();
};

/// Makes the window and adds the SDL platform and the input queue to a new engine; the
/// caller then adds its own input sources and calls AddWindowedWorldSystems. Null when no
/// GL context can be had (the reason is logged).
std::unique_ptr<WindowedRuntime> MakeWindowedRuntime(bool offscreen, uint64_t seed);

/// The interface toolkit, physics, tweens, audio (the sound card, else silent), the GL
/// renderer and the saved settings at `settingsPath`.
bool AddWindowedWorldSystems(WindowedRuntime& runtime, const std::string& settingsPath);

/// Shows the frame and paces the loop (vsync, or 60 Hz where vsync is refused).
void PresentFrame(WindowedRuntime& runtime);

}  // namespace engine
