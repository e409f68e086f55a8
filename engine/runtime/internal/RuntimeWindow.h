#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/gles/GlRenderBackend.h"

namespace engine {

/// The window an assembled engine draws into, whichever backend made it (SDL's window or
/// offscreen surface, a page's canvas), with what the assembler needs of it.
class RuntimeWindow {
public:
    virtual ~RuntimeWindow() = default;
    /// The platform system that turns this window's events into engine input.
    virtual std::unique_ptr<System> MakePlatform() = 0;
    virtual Vec2 DrawableSize() const = 0;
    virtual bool Offscreen() const = 0;
    virtual GlRenderBackend::ProcLoader ProcLoader() const = 0;
    virtual bool HasCurrentContext() const = 0;
    /// Lets the renderer follow the context where it can be lost and given back (a page).
    virtual void WatchContext(GlRenderBackend& /*renderer*/) {}
    /// The engine is about to go, its renderer with it: nothing may call into it after.
    virtual void ForgetRenderer() {}
    /// Shows the frame and paces the loop (vsync, or 60 Hz where vsync is refused).
    virtual void Present() = 0;
};

/// SDL's window, or its offscreen surface; null, with the reason logged, when no GL
/// context can be had. Only where the build links SDL (TETHER_WITH_SDL).
std::unique_ptr<RuntimeWindow> OpenSdlWindow(bool offscreen);
/// The page's canvas; only in a browser build (TETHER_WITH_WEB).
std::unique_ptr<RuntimeWindow> OpenWebCanvas();

}  // namespace engine
