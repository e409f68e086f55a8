#pragma once
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle in screen pixels, origin top left, y down.
struct UiBounds {
    Vec2 min{0.f};
    Vec2 max{0.f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges included on the top and left, excluded on the bottom and right, so two
    /// halves of the screen never both contain a point on their shared edge.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    float Area() const { return Width() * Height(); }
};

}  // namespace engine
