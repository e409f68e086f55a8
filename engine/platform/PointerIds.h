#pragma once

namespace engine {

/// Every pointer id in one place: who a pointer event (PointerEvent::id) or the holder
/// of a button or touch zone stands for. The platforms number fingers from kFirstFinger
/// up, each taking the lowest number free when it lands, and give the mouse kMouse while a
/// button is held. Code that presses through the input as a finger would (the built-in
/// driver, scripted presses) has ids of its own, so its presses never end a real finger's
/// and the same zone can be held by both. The holders below kNone are not pointers at all.
struct PointerIds {
    static constexpr int kFirstFinger = 0;
    static constexpr int kMouse = -1;
    /// The built-in driver's finger (--autoplay).
    static constexpr int kDriver = 7;
    /// Scripted presses (--input) of the left and the right half of the screen.
    static constexpr int kScriptedLeft = 20;
    static constexpr int kScriptedRight = 21;

    /// No pointer: a button that nobody presses.
    static constexpr int kNone = -1000000;
    /// A touch zone held by its key.
    static constexpr int kKeys = -2000000;
    /// A touch zone pressed by code directly (TouchZone::Press).
    static constexpr int kScript = -2000001;
};

}  // namespace engine
