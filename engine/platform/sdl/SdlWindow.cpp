#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

void ForceOffscreen() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

bool StartVideo(bool offscreen, std::string& driver) {
    // A hint left by an earlier offscreen window must not hold back a real one.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (offscreen) ForceOffscreen();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (offscreen) return false;
        // No display SDL could open: the offscreen driver still renders.
        ForceOffscreen();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name ? name : "";
    // The dummy driver has no GL at all: a display-less start lands here on some setups.
    if (driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ForceOffscreen();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        name = SDL_GetCurrentVideoDriver();
        driver = name ? name : "";
    }
    return true;
}

// llvmpipe, the software GL, starts a rasteriser thread per core by default. A frame of
// this game is small, and the fewer threads draw it the less work it takes: measured at
// 540 x 960 on level 6, 9.9 ms of CPU a frame on four threads, 9.7 on two, 7.8 on one and
// 7.2 with none (0: the frame is rasterised on the thread that flushes it, with no hand-over
// and no waiting), which still keeps 60 frames a second in a window. Only llvmpipe reads
// the variable, when the context is made; a value the user set stays.
void LimitSoftwareRasteriserThreads() {
#if !defined(_WIN32)
    setenv("LP_NUM_THREADS", "0", 0);
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& options) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    LimitSoftwareRasteriserThreads();
    if (!StartVideo(options.offscreen, w->_driver)) {
        LogError(std::string("window: SDL video cannot start: ") + SDL_GetError());
        return nullptr;
    }
    w->_offscreen = w->_driver == "offscreen";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer multisamples in a target of its own and copies the result here; where
    // it does not multisample (software GL) it draws straight into this buffer, with depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !w->_offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->_window) {
        LogError(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    w->_fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        LogError(std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
    w->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    // Frames come at most at the display rate; a little above it where vsync is on, so
    // the wait never fights the vsync wait, and 60 Hz where there is no vsync.
    int hz = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    const double rate = w->_vsync ? std::max(hz, 60) * 1.25 : 60.0;
    w->_period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    w->_nextFrame = std::chrono::steady_clock::now();
    return w;
}

SdlWindow::~SdlWindow() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void* SdlWindow::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

bool SdlWindow::HasCurrentContext() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext();
}

void SdlWindow::SwapAndPace() {
    SDL_GL_SwapWindow(_window);
    if (_offscreen) return;
    const auto now = std::chrono::steady_clock::now();
    _nextFrame += _period;
    if (_nextFrame > now)
        std::this_thread::sleep_until(_nextFrame);
    else
        _nextFrame = now;  // late (a stall, a slow frame): start the rhythm again from here
}

Vec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::SetFullscreen(bool on) {
    if (_offscreen || on == _fullscreen) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = on;
}

}  // namespace engine
