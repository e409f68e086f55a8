#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBounds.h"

namespace engine {

/// Places an interface object inside its parent's rectangle (the nearest ancestor with a
/// UiRect, or the whole canvas). All lengths are reference pixels (the canvas scales them
/// to the screen); x runs right and y runs down, (0, 0) is the parent's top left corner
/// and (1, 1) its bottom right one. An object without a UiRect fills its parent's rectangle.
///
/// The two anchors mark a span of the parent: equal anchors pin the object to one point,
/// anchors at 0 and 1 stretch it with the parent. The rectangle is the span widened by
/// `sizeDelta`, placed so that its pivot sits `anchoredPosition` away from the point of
/// the span that the pivot names. The object's local position (x, y) moves the rectangle
/// by that many more reference pixels, and its local scale (x, y) scales the rectangle and
/// everything below it about the pivot, so the engine's tweens can slide and pulse panels.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    /// A box of `size` pinned to one point of the parent (pivot on that point too), so
    /// Place({1, 0}, {80, 80}, {-20, 20}) is an 80 × 80 box 20 pixels in from the top right.
    UiRect& Place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.f));
    /// Stretches between two anchors, inset by `insets` (left, top, right, bottom).
    UiRect& Stretch(Vec2 anchorFrom = Vec2(0.f), Vec2 anchorTo = Vec2(1.f), Vec4 insets = Vec4(0.f));
    /// Sets the distances of the corners from the anchors: `offsetMin` of the top left
    /// corner from anchorMin, `offsetMax` of the bottom right corner from anchorMax.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    /// The rectangle in screen pixels within `parent`, with `scale` screen pixels per
    /// reference pixel on each axis; the object's own transform is not applied here.
    UiBounds Compute(const UiBounds& parent, Vec2 scale) const;
    /// The screen rectangle of the last layout (BeginFrame and Render of the UiSystem;
    /// with the null renderer only frames with input lay out), transform and pressed look
    /// included.
    const UiBounds& ScreenBounds() const { return _screen; }

private:
    friend class UiSystem;
    UiBounds _screen;
};

}  // namespace engine
