#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// One coloured layer of an icon: a signed distance in icon units (negative inside) and
/// its colour. Layers are composited in order, the first at the back.
struct IconLayer {
    float d;
    Vec4 color;
};

/// Up to three layers, without allocating: a drawing is evaluated for every pixel.
struct IconLayers {
    std::array<IconLayer, 3> items{};
    size_t count = 0;
    IconLayers() = default;
    IconLayers(std::initializer_list<IconLayer> l) {
        for (const IconLayer& x : l) items[count++] = x;
    }
    const IconLayer* begin() const { return items.data(); }
    const IconLayer* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
    const IconLayer& operator[](size_t i) const { return items[i]; }
};

/// Draws one icon: the layers at point `p` of the icon square, which spans [-1, 1] on
/// both axes, y up. Edges are smoothed over one pixel from the distances alone, so a
/// drawing looks sharp at any size. Called from several threads at once: keep it pure.
using IconDrawing = IconLayers (*)(Vec2 p);

/// An icon of the atlas with its drawing; the name is for tests and tools.
struct IconEntry {
    Icon icon = Icon::None;
    std::string name;
    IconDrawing draw = nullptr;
};

}  // namespace engine
