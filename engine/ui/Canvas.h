#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The root of a screen tree. Everything below it is laid out in reference pixels of a
/// portrait 540 × 960 screen and scaled to the real screen by the smaller of the two
/// ratios (screen width ÷ 540, screen height ÷ 960). So a phone keeps the reference
/// layout, and a landscape desktop window shows it at a readable size: nothing grows
/// out of the window, and anchors at the screen edges still follow the real edges
/// (the canvas is then wider than 540 reference pixels). Matching the width alone would
/// blow a portrait layout up past the bottom of a landscape window.
class Canvas : public Component {
public:
    Vec2 referenceResolution{540.f, 960.f};
    /// Lays the tree out in the screen's safe area (clear of a notch or a home bar, see
    /// Input::SafeAreaInsets); false: over the whole screen, edges included.
    bool fitSafeArea = true;
    /// Canvases draw in increasing order (equal orders in the order they were enabled);
    /// the one drawn last gets first pick of pointer presses.
    int sortOrder = 0;

    /// Screen pixels per reference pixel for a screen of `screen` pixels.
    static float ScaleFor(Vec2 screen, Vec2 reference);
    /// The scale of the last layout.
    float ScaleFactor() const { return _scale; }
    /// The canvas size in reference pixels at the last layout (screen ÷ scale).
    Vec2 ReferenceSize() const { return _screen / _scale; }
    Vec2 ScreenSize() const { return _screen; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float _scale = 1.f;
    Vec2 _screen{540.f, 960.f};
    long long _order = 0;  // enable order, breaks ties of sortOrder
};

}  // namespace engine
