// SDL's window behind the assembler's RuntimeWindow; built where the build links SDL.
#ifdef TETHER_WITH_SDL
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/runtime/internal/RuntimeWindow.h"

namespace engine {

namespace {

// Owns the SdlWindow and answers through it or through SdlWindow's static functions. WatchContext
// and ForgetRenderer keep their empty base versions, so no context handlers are set here.
class SdlRuntimeWindow final : public RuntimeWindow {
public:
    explicit SdlRuntimeWindow(std::unique_ptr<SdlWindow> window) : _window(std::move(window)) {}
    // The platform gets a bare pointer while ownership stays here, so this object must outlive the
    // platform it makes.
    std::unique_ptr<System> MakePlatform() override { return std::make_unique<SdlPlatform>(_window.get()); }
    Vec2 DrawableSize() const override { return _window->DrawableSize(); }
    bool Offscreen() const override { return _window->Offscreen(); }
    GlRenderBackend::ProcLoader ProcLoader() const override { return &SdlWindow::GetProcAddress; }
    bool HasCurrentContext() const override { return SdlWindow::HasCurrentContext(); }
    void Present() override { _window->SwapAndPace(); }

private:
    std::unique_ptr<SdlWindow> _window;
};

}  // namespace

std::unique_ptr<RuntimeWindow> OpenSdlWindow(bool offscreen) {
    SdlWindow::Options options;
    options.offscreen = offscreen;
    auto window = SdlWindow::Create(options);
    // Stopping here keeps _window non-null in what this function returns; the methods dereference
    // it unchecked.
    if (!window) return nullptr;
    return std::make_unique<SdlRuntimeWindow>(std::move(window));
}

}  // namespace engine
#endif
