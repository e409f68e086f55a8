/*
 * Creates a WebGL 2 context on a canvas element and keeps the drawing buffer at the size of the
 * element's box times the pixel density. Create makes the context current and then measures the
 * page once, so a canvas it returns is ready to draw on. FollowPageSize stores both the CSS size
 * and the buffer size, and PixelsPerCssPixel divides one by the other to turn page positions into
 * buffer pixels.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<WebCanvas> WebCanvas::Create(const Options& options) {
    std::unique_ptr<WebCanvas> c(new WebCanvas());
    c->_selector = options.selector;
    // The floor keeps a zero or negative cap from shrinking the buffer to a single pixel.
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
        // The handle is not in _context yet, so the destructor would not free it: it has to be
        // destroyed here.
        emscripten_webgl_destroy_context(context);
        LogError("canvas: the WebGL 2 context cannot be made current");
        return nullptr;
    }
    c->_context = context;
    c->FollowPageSize();
    return c;
}

WebCanvas::~WebCanvas() {
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

// When the element cannot be measured, the last sizes stay. A 360 x 640 box on a screen of density
// 3 with a cap of 2 gives a buffer of 720 x 1280.
void WebCanvas::FollowPageSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), _maxPixelRatio);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // At least 1, because PixelsPerCssPixel divides by these even when the box has collapsed to
    // nothing.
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
