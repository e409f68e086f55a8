#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

/// Keys the game listens to; the backends map physical keys and buttons onto them.
enum class InputKey {
    Left,        ///< ← or A or the left gamepad shoulder: presses the left zone
    Right,       ///< → or D or the right gamepad shoulder: presses the right zone
    Back,        ///< Esc or a phone's back button
    Fullscreen,  ///< F11
    Pause,       ///< P: the HUD's pause button and the pause card's resume
    Confirm,     ///< Enter or Space or the gamepad's A: a screen's main button
    Restart,     ///< R
    Up,          ///< ↑ or W: the garage's paints
    Down,        ///< ↓ or S
    Garage,      ///< G: the start screen's garage button
    Daily,       ///< T: the start screen's daily track button
};

/// A finger or the mouse. Positions are in window pixels, origin top left.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    int id = 0;  ///< who presses: a finger, the mouse or a driver (PointerIds)
    Phase phase = Phase::Down;
    Vec2 position{0.f};
};

struct KeyEvent {
    InputKey key = InputKey::Left;
    bool down = true;
};

/// The input events of the current frame. Backends (SDL, the browser, tests) push
/// events; consumers read them after BeginFrame. Events are cleared at the end of the frame.
class Input : public System {
public:
    Input() {
        // A frame's events fit without growing, so the first touch of a race allocates nothing.
        _pointers.reserve(16);
        _keys.reserve(16);
    }
    void PushPointer(const PointerEvent& e) { _pointers.push_back(e); }
    void PushKey(const KeyEvent& e) { _keys.push_back(e); }
    const std::vector<PointerEvent>& Pointers() const { return _pointers; }
    const std::vector<KeyEvent>& Keys() const { return _keys; }

    /// Size of the drawable screen in pixels (the window, or the offscreen frame).
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    /// The edges of the screen that may be hidden (a notch, rounded corners, a home bar),
    /// in pixels: left, top, right, bottom. Zero on a plain window.
    Vec4 SafeAreaInsets() const { return _safeArea; }
    void SetSafeAreaInsets(Vec4 insets) { _safeArea = glm::max(insets, Vec4(0.f)); }

    void EndFrame(Engine&) override {
        _pointers.clear();
        _keys.clear();
    }

private:
    std::vector<PointerEvent> _pointers;
    std::vector<KeyEvent> _keys;
    Vec2 _screenSize{540.f, 960.f};
    Vec4 _safeArea{0.f};
};

}  // namespace engine
