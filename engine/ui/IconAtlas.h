#pragma once
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// One RGBA texture holding every generated icon, drawn in code from signed distance
/// shapes (smooth edges at any size the atlas is drawn at), plus a white block that solid
/// colours sample, so panels and icons share one texture and one draw batch.
class IconAtlas {
public:
    static constexpr int kCell = 128;   ///< pixels per icon cell
    static constexpr int kColumns = 5;  ///< cells per row (and rows)
    static constexpr int kPadding = 2;  ///< transparent pixels around each icon

    /// Draws every icon (a few milliseconds; done once per UiSystem).
    IconAtlas();

    /// One icon alone, `size` × `size` RGBA pixels edge to edge (the same drawing as in
    /// the atlas, at any size: the page's home-screen icons are made from it).
    static UiTexture Picture(Icon icon, int size);

    const UiTexture& Texture() const { return _texture; }
    /// The texture part (u0, v0, u1, v1) of an icon; Icon::None gives a tiny part of the
    /// white block, so a solid colour samples pure white.
    Vec4 Uv(Icon icon) const;

private:
    UiTexture _texture;
};

}  // namespace engine
