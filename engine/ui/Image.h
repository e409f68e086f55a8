#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod {
    Horizontal,  ///< from the left edge (from the right with fillFromEnd)
    Vertical,    ///< from the bottom edge (from the top with fillFromEnd)
    Radial,      ///< clockwise from twelve o'clock (counter-clockwise with fillFromEnd)
};

/// A picture in the rectangle of its object: a solid colour (optionally with rounded
/// corners), a generated icon or a texture of the game's own, tinted by `color`.
/// `fillAmount` below 1 shows only part of it, for progress bars and timers.
class Image : public Component, public Fadeable {
public:
    Sprite sprite;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    float fillAmount = 1.f;  ///< 0 to 1; values outside are clamped when drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;
    /// Draws the picture at its own aspect ratio, centred in the rectangle.
    bool preserveAspect = false;
    /// Rounded corners of a solid colour, in reference pixels (at most half the shorter side).
    float cornerRadius = 0.f;
    /// Pointer presses on this image go no further: buttons and touch zones below it
    /// (drawn earlier) do not get them. For dialog backgrounds; off for decorations.
    bool blocksPointer = false;

    Image() = default;
    explicit Image(Sprite s, Vec4 c = Vec4(1.f)) : sprite(std::move(s)), color(c) {}

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
};

}  // namespace engine
