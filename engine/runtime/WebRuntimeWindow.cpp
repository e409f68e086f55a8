// The page's canvas behind the assembler's RuntimeWindow; built only for a browser.
#ifdef TETHER_WITH_WEB
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/runtime/internal/RuntimeWindow.h"

namespace engine {

namespace {

class WebRuntimeWindow final : public RuntimeWindow {
public:
    explicit WebRuntimeWindow(std::unique_ptr<WebCanvas> canvas) : _canvas(std::move(canvas)) {}
    std::unique_ptr<System> MakePlatform() override { return std::make_unique<WebPlatform>(_canvas.get()); }
    Vec2 DrawableSize() const override { return _canvas->DrawableSize(); }
    bool Offscreen() const override { return _canvas->Offscreen(); }
    GlRenderBackend::ProcLoader ProcLoader() const override { return &WebCanvas::GetProcAddress; }
    bool HasCurrentContext() const override { return WebCanvas::HasCurrentContext(); }
    void WatchContext(GlRenderBackend& renderer) override {
        // A page's context can be taken away and given back: drawing stops with it, and the
        // renderer makes its GL objects again from what the engine still holds.
        GlRenderBackend* gl = &renderer;
        _canvas->SetContextHandlers([gl] { gl->DropGlObjects(); }, [gl] { gl->RebuildGlObjects(); });
    }
    void ForgetRenderer() override { _canvas->SetContextHandlers({}, {}); }
    void Present() override { _canvas->SwapAndPace(); }

private:
    std::unique_ptr<WebCanvas> _canvas;
};

}  // namespace

std::unique_ptr<RuntimeWindow> OpenWebCanvas() {
    auto canvas = WebCanvas::Create(WebCanvas::Options{});
    if (!canvas) return nullptr;
    return std::make_unique<WebRuntimeWindow>(std::move(canvas));
}

}  // namespace engine
#endif
