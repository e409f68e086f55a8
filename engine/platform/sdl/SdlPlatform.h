#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

union SDL_Event;

namespace engine {

class Input;
class SdlWindow;

/// The SDL device layer: polls SDL's events at the start of every frame and pushes them
/// into engine::Input (fingers by id, the mouse as pointer -1 while a button is held,
/// ←/→ and A/D, gamepad shoulders, Esc and a phone's back key, F11), keeps the Input's
/// screen size at the window's drawable pixels, toggles full screen on F11, reports the
/// window hidden or shown through NotifyVisibility, and asks the engine to quit when the
/// window is closed. Vibrate() rumbles a haptic device or gamepad where there is one.
///
/// It comes before engine::Input and the systems that read input (the engine assembler
/// puts it first, in EnginePhase::Platform).
class SdlPlatform : public Platform {
public:
    /// `window` (may be null) must outlive this system.
    explicit SdlPlatform(SdlWindow* window);
    ~SdlPlatform() override;

    void BeginFrame(Engine& engine) override;
    void Vibrate() override;
    bool Visible() const { return _visible; }

private:
    struct Devices;
    void Handle(Engine& engine, Input* input, const SDL_Event& e);
    void HandleWindow(Engine& engine, const SDL_Event& e);
    void HandleFinger(Input* input, const SDL_Event& e);
    void HandleMouse(Input* input, const SDL_Event& e);
    void HandlePad(Input* input, const SDL_Event& e);
    void PushPointer(Input* input, int id, PointerEvent::Phase phase, Vec2 at);
    void PushKey(Input* input, InputKey key, bool down);
    void SetVisible(bool visible);
    int FingerSlot(int64_t finger, bool allocate);
    Vec2 MousePixels(int x, int y) const;

    SdlWindow* _window;
    std::unique_ptr<Devices> _devices;
    std::map<int64_t, int> _fingers;  // SDL finger id → pointer id
    bool _visible = true;
    int _mouseButtons = 0;
};

}  // namespace engine
