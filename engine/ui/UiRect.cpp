/*
 * Turns anchors, pivot and reference-pixel lengths into a rectangle, with the setters written so
 * that Compute gives back the requested corners.
 */
#include "engine/ui/UiRect.h"

namespace engine {

UiRect& UiRect::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    return *this;
}

UiRect& UiRect::Stretch(Vec2 anchorFrom, Vec2 anchorTo, Vec4 insets) {
    anchorMin = anchorFrom;
    anchorMax = anchorTo;
    SetOffsets({insets.x, insets.y}, {-insets.z, -insets.w});
    return *this;
}

// Uses the current pivot, so set the pivot first; changing it later shifts the rectangle.
void UiRect::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + pivot * sizeDelta;
}

UiBounds UiRect::Compute(const UiBounds& parent, Vec2 scale) const {
    const Vec2 span0 = parent.min + anchorMin * parent.Size();
    const Vec2 span1 = parent.min + anchorMax * parent.Size();
    const Vec2 size = (span1 - span0) + sizeDelta * scale;
    // Place({1, 0}, {80, 80}, {-20, 20}) in a 540-wide parent at scale 1: pivotAt (520, 20), min
    // (440, 20).
    const Vec2 pivotAt = span0 + (span1 - span0) * pivot + anchoredPosition * scale;
    UiBounds b;
    b.min = pivotAt - pivot * size;
    b.max = b.min + size;
    return b;
}

}  // namespace engine
