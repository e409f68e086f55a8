#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/web/PixelRatioGovernor.h"

namespace engine {

/// The page's canvas with its WebGL 2 context (the browser's OpenGL ES 3.0), made
/// current at creation. The page's style gives the canvas its box; the drawing buffer
/// follows that box at the screen's pixel density, capped so that a dense phone screen
/// does not pay for pixels nobody can see, and lowered step by step while frames run
/// long (PixelRatioGovernor; the page can pin it: `Module.pixelRatioPin`).
///
/// A browser may take the context away (short of memory, a page in the background): the
/// canvas keeps the page from giving it up for good, reports the loss and the
/// restoration to its handlers, and the renderer makes its GL objects again.
///
/// Order of life: create the canvas before the Engine and destroy it after, since the
/// renderer needs the context for as long as it lives (the same rule as SdlWindow).
class WebCanvas {
public:
    struct Options {
        bool offscreen = false;            ///< ignored: a page always draws to its canvas
        std::string selector = "#canvas";  ///< CSS selector of the canvas element
        double maxPixelRatio = 2.0;        ///< drawing-buffer pixels per CSS pixel, at most
    };

    /// Null, with the reason logged, when the page has no such canvas or no WebGL 2.
    static std::unique_ptr<WebCanvas> Create(const Options& options);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// The browser shows the frame when the frame callback returns and paces frames to
    /// the display itself, so there is nothing to do here.
    void SwapAndPace() {}
    /// Resizes the drawing buffer when the canvas's box or the pixel density changed
    /// (a phone turned, a window resized, frames running long). Called at the start of
    /// every frame.
    void FollowPageSize();

    /// Called when the context is lost and when it is back (empty: nothing to call). The
    /// handlers must stay valid while they are set: set empty ones before they go.
    void SetContextHandlers(std::function<void()> lost, std::function<void()> restored);
    /// Between the loss of the context and its restoration.
    bool ContextLost() const { return _lost; }
    /// Drawing-buffer pixels per CSS pixel in use.
    double PixelRatio() const { return _ratio; }
    /// The screen's unsafe edges (a notch, rounded corners, a home bar) in drawing-buffer
    /// pixels: left, top, right, bottom.
    Vec4 SafeAreaInsets() const { return _insets; }

    /// Looks a WebGL 2 entry point up by its GLES name.
    static void* GetProcAddress(const char* name);
    /// Whether a WebGL context is current (false once the canvas is gone).
    static bool HasCurrentContext();

    bool Offscreen() const { return false; }
    /// The size of the drawing buffer in pixels.
    Vec2 DrawableSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    /// The canvas's box in CSS pixels; touch and mouse positions come in these.
    Vec2 CssSize() const { return {static_cast<float>(_cssWidth), static_cast<float>(_cssHeight)}; }
    /// Drawing-buffer pixels per CSS pixel on each axis.
    Vec2 PixelsPerCssPixel() const;
    const std::string& Selector() const { return _selector; }

private:
    struct Callbacks;
    WebCanvas() = default;

    std::string _selector;
    double _maxPixelRatio = 2.0;
    std::unique_ptr<PixelRatioGovernor> _governor;
    double _ratio = 1.0;
    double _lastFrameMs = 0.0;
    std::function<void()> _onLost, _onRestored;
    bool _lost = false;
    Vec4 _insets{0.f};
    intptr_t _context = 0;
    int _width = 0;
    int _height = 0;
    double _cssWidth = 1.0;
    double _cssHeight = 1.0;
};

}  // namespace engine
