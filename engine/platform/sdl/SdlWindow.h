#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

/// The game's window with its OpenGL ES 3.0 context, made current on the creating
/// thread. With `offscreen` (or when there is no display) SDL's offscreen video driver
/// gives the same context over EGL without any window on screen.
///
/// Order of life: create the window before the Engine and destroy it after, since the
/// renderer needs the context for as long as it lives.
class SdlWindow {
public:
    struct Options {
        bool offscreen = false;
        int width = 540;  ///< in screen coordinates; drawable pixels may be more (high DPI)
        int height = 960;
        std::string title = "Tether";
        bool fullscreen = false;
        bool vsync = true;
    };

    /// Null, with the reason logged, when SDL, the window or the context cannot start.
    static std::unique_ptr<SdlWindow> Create(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Shows the frame drawn, then waits where needed so that frames come at most at the
    /// display rate (60 Hz where vsync is refused): a window never spins a core. Offscreen
    /// windows do not wait.
    void SwapAndPace();

    /// SDL_GL_GetProcAddress, for loading GL entry points.
    static void* GetProcAddress(const char* name);
    /// Whether a GL context is current on this thread (false once the window is gone).
    static bool HasCurrentContext();

    bool Offscreen() const { return _offscreen; }
    bool VsyncActive() const { return _vsync; }
    /// The size of the GL drawable in pixels.
    Vec2 DrawableSize() const;
    /// The window's size in screen coordinates (mouse positions come in these).
    Vec2 WindowSize() const;
    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    /// The name of the SDL video driver in use ("x11", "wayland", "offscreen", ...).
    const std::string& VideoDriver() const { return _driver; }
    SDL_Window* Handle() const { return _window; }

private:
    SdlWindow() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _vsync = false;
    bool _fullscreen = false;
    std::string _driver;
    std::chrono::steady_clock::duration _period{};
    std::chrono::steady_clock::time_point _nextFrame{};
};

}  // namespace engine
