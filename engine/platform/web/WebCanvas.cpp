#include "engine/platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

// The page's pin of the pixel ratio (0: none), and the CSS safe-area insets (left, top,
// right, bottom) as the page measured them on its last resize: env(safe-area-inset-*)
// reaches the page's code only through the style of an element.
// clang-format off
EM_JS(double, tether_pixel_ratio_pin, (), {
    var pin = Number(Module['pixelRatioPin']);
    return pin > 0 ? pin : 0;
});

EM_JS(void, tether_safe_area_css, (double* out), {
    var v = Module['safeArea'] || [];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = v[i] > 0 ? v[i] : 0;
});
// clang-format on

namespace engine {

struct WebCanvas::Callbacks {
    static EM_BOOL Lost(int, const void*, void* user) {
        auto* self = static_cast<WebCanvas*>(user);
        self->_lost = true;
        LogWarning("canvas: the WebGL context was lost; drawing waits for it to come back");
        if (self->_onLost) self->_onLost();
        return EM_TRUE;  // prevented: the browser may give the context back
    }
    static EM_BOOL Restored(int, const void*, void* user) {
        auto* self = static_cast<WebCanvas*>(user);
        self->_lost = false;
        LogInfo("canvas: the WebGL context is back");
        if (self->_onRestored) self->_onRestored();
        return EM_TRUE;
    }
};

std::unique_ptr<WebCanvas> WebCanvas::Create(const Options& options) {
    std::unique_ptr<WebCanvas> c(new WebCanvas());
    c->_selector = options.selector;
    c->_maxPixelRatio = std::max(options.maxPixelRatio, 0.25);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws (multisampled, with depth) into a target of its own and copies
    // the result here, so the page's buffer needs neither; no alpha, or the page behind
    // would show through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(c->_selector.c_str(), &attrs);
    if (context <= 0) {
        LogError("canvas: no WebGL 2 context on '" + c->_selector + "' (error " + std::to_string(context) +
                 ")");
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        LogError("canvas: the WebGL 2 context cannot be made current");
        return nullptr;
    }
    c->_context = context;
    c->_governor =
        std::make_unique<PixelRatioGovernor>(emscripten_get_device_pixel_ratio(), c->_maxPixelRatio);
    emscripten_set_webglcontextlost_callback(c->_selector.c_str(), c.get(), EM_FALSE, &Callbacks::Lost);
    emscripten_set_webglcontextrestored_callback(c->_selector.c_str(), c.get(), EM_FALSE,
                                                 &Callbacks::Restored);
    c->FollowPageSize();
    return c;
}

WebCanvas::~WebCanvas() {
    emscripten_set_webglcontextlost_callback(_selector.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(_selector.c_str(), nullptr, EM_FALSE, nullptr);
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

void WebCanvas::SetContextHandlers(std::function<void()> lost, std::function<void()> restored) {
    _onLost = std::move(lost);
    _onRestored = std::move(restored);
}

void WebCanvas::FollowPageSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double now = emscripten_get_now();
    if (_lastFrameMs > 0.0) _governor->AddFrame(now - _lastFrameMs);
    _lastFrameMs = now;
    const double pin = tether_pixel_ratio_pin();
    if (pin != (_governor->Pinned() ? _governor->Ratio() : 0.0)) _governor->Pin(pin);
    const double ratio = _governor->Ratio();
    _ratio = ratio;
    double insets[4] = {};
    tether_safe_area_css(insets);
    _insets = Vec4(static_cast<float>(insets[0] * ratio), static_cast<float>(insets[1] * ratio),
                   static_cast<float>(insets[2] * ratio), static_cast<float>(insets[3] * ratio));
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    _cssWidth = std::max(cssWidth, 1.0);
    _cssHeight = std::max(cssHeight, 1.0);
    if (width == _width && height == _height) return;
    // Setting the size clears the canvas, so only a real change touches it.
    if (emscripten_set_canvas_element_size(_selector.c_str(), width, height) == EMSCRIPTEN_RESULT_SUCCESS) {
        _width = width;
        _height = height;
    }
}

Vec2 WebCanvas::PixelsPerCssPixel() const {
    return {static_cast<float>(_width / _cssWidth), static_cast<float>(_height / _cssHeight)};
}

void* WebCanvas::GetProcAddress(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

bool WebCanvas::HasCurrentContext() {
    return emscripten_webgl_get_current_context() > 0;
}

}  // namespace engine
