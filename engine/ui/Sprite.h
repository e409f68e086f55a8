#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

/// A picture of the icon atlas, by number (its cell). The engine draws None (a solid
/// colour) and Circle (a white disc) itself; a game numbers its own icons from
/// FirstGameIcon on and gives the UI system a drawing for each (UiSystem::AddIcon).
enum class Icon : uint8_t {
    None,  ///< no icon: a solid colour
    Circle,
    FirstGameIcon,
};

/// What an Image shows: a solid colour, one of the generated icons, or a part of a
/// texture of the game's own. A value type: copy it into `Image::sprite` to swap pictures.
struct Sprite {
    Icon icon = Icon::None;
    /// A picture of the game's own; when set it is drawn instead of the icon. Shared, so
    /// copies of the sprite draw the same texture.
    std::shared_ptr<const UiTexture> texture;
    /// The part of `texture` to draw: (u0, v0, u1, v1), v down.
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    static Sprite Solid() { return {}; }
    static Sprite FromIcon(Icon icon) {
        Sprite s;
        s.icon = icon;
        return s;
    }
    static Sprite FromTexture(std::shared_ptr<const UiTexture> texture,
                              Vec4 uvRect = Vec4(0.f, 0.f, 1.f, 1.f)) {
        Sprite s;
        s.texture = std::move(texture);
        s.uvRect = uvRect;
        return s;
    }
    bool IsSolid() const { return !texture && icon == Icon::None; }
    bool operator==(const Sprite& o) const {
        return icon == o.icon && texture == o.texture && uvRect == o.uvRect;
    }
    bool operator!=(const Sprite& o) const { return !(*this == o); }
};

}  // namespace engine
