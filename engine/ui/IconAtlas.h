#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/IconDrawing.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// One RGBA texture holding every icon it was given, each drawn in a cell of its own from
/// its signed distance drawing (smooth edges at any size the atlas is drawn at), plus a
/// white block that solid colours sample, so panels and icons share one texture and one
/// draw batch. An icon's cell is its number: Icon n sits in cell n, row by row.
class IconAtlas {
public:
    static constexpr int kCell = 128;   ///< pixels per icon cell
    static constexpr int kColumns = 5;  ///< cells per row (and rows)
    static constexpr int kPadding = 2;  ///< transparent pixels around each icon
    /// Icons an atlas has room for, None's white block included.
    static constexpr int kCapacity = kColumns * kColumns;

    /// The icons the engine draws itself (Circle: discs and round ends).
    static const std::vector<IconEntry>& EngineIcons();

    /// Draws every icon of `icons` (a few milliseconds; done once per UiSystem). Icons
    /// numbered None or beyond kCapacity are left out.
    explicit IconAtlas(const std::vector<IconEntry>& icons = EngineIcons());

    /// One drawing alone, `size` × `size` RGBA pixels edge to edge (the same drawing as
    /// in the atlas, at any size: the page's home-screen icons are made from it).
    static UiTexture Picture(IconDrawing draw, int size);

    const UiTexture& Texture() const { return _texture; }
    /// The texture part (u0, v0, u1, v1) of an icon; Icon::None gives a tiny part of the
    /// white block, so a solid colour samples pure white.
    Vec4 Uv(Icon icon) const;

private:
    UiTexture _texture;
};

}  // namespace engine
