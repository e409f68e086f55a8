#pragma once
#include <cstdint>

namespace engine {

/// Pushes synthetic events into SDL's own queue, as the operating system would, so the
/// SDL platform can be tested (and driven by tools) without any SDL header outside this
/// folder. Needs SDL's video running (an SdlWindow exists).
class SdlEventInjector {
public:
    /// The physical keys the game listens to, and one it does not.
    enum class Key { Left, Right, A, D, Escape, AndroidBack, F11, Q };
    enum class Phase { Down, Move, Up };
    enum class WindowChange { Minimized, Hidden, Restored, Shown };

    /// `repeat` marks an auto-repeated key-down.
    static void PushKey(Key key, bool down, bool repeat = false);
    /// A finger at (x, y) in 0-1 of the window.
    static void PushFinger(Phase phase, int64_t fingerId, float x, float y);
    /// The mouse at (x, y) in window coordinates; `fromTouch` marks a click SDL made from a touch.
    static void PushMouse(Phase phase, int x, int y, bool fromTouch = false);
    static void PushWindow(WindowChange change);
    static void PushQuit();
    static const char* KeyName(Key key);
};

}  // namespace engine
