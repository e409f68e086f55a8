#pragma once
#include <string>

namespace engine {

/// Which twin of each engine service an assembled engine gets, chosen at run time. Every
/// service has a null twin (no window, no GPU, no sound card, no file), so a run without
/// any of them takes the same code paths as play.
struct BackendChoice {
    /// The window and its platform. A browser build links only its page's canvas (Web);
    /// a desktop build links SDL (Sdl). Null needs neither.
    enum class Window { Null, Sdl, Web };
    /// Null keeps the render state only; Gles draws on the window's context.
    enum class Render { Null, Gles };
    /// Device: the sound card, or silent (with one line saying so) when none opens; null
    /// on a window that is offscreen (asked for, or SDL's fallback with no display).
    /// Loopback: the real mixer without a sound card, for recordings.
    enum class Audio { Null, Device, Loopback };
    /// Memory keeps the saved settings for the run only; File keeps them at settingsPath.
    enum class Store { Memory, File };

    /// The window backend this build links.
#ifdef __EMSCRIPTEN__
    static constexpr Window kBuildWindow = Window::Web;
#else
    static constexpr Window kBuildWindow = Window::Sdl;
#endif

    Window window = Window::Null;
    /// With the Sdl window: SDL's offscreen surface (EGL, no window on screen).
    bool offscreen = false;
    Render render = Render::Null;
    Audio audio = Audio::Null;
    Store store = Store::Memory;
    std::string settingsPath;

    /// Every service null; the settings at `settingsPath`, or in memory for "".
    static BackendChoice Headless(const std::string& settingsPath = "");
    /// This build's window (or SDL's offscreen surface), drawn with GLES, heard through
    /// the sound card; the settings as with Headless.
    static BackendChoice Windowed(bool offscreen, const std::string& settingsPath = "");
};

}  // namespace engine
