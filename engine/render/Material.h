#pragma once
#include <memory>

#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

/// The look of a surface: a main colour with alpha, multiplied with the mesh's vertex
/// colours. Materials are shared between renderers (MaterialPtr); a renderer that must
/// change its own colour alone asks for MeshRenderer::UniqueMaterial().
class Material : public Fadeable {
public:
    Material() = default;
    explicit Material(const Vec4& c, bool transparentSurface = false)
        : color(c), transparent(transparentSurface) {}

    /// Main colour, components in [0, 1]; alpha is the opacity.
    Vec4 color{1.f};
    /// Drawn blended, after the opaque objects, back to front. A material whose alpha is
    /// below 1 is drawn blended as well, so a fade shows even on an opaque material.
    bool transparent = false;
    /// Skips the light: the colour shows as it is (markers, glows); fog still applies.
    bool unlit = false;
    /// Strength of the soft highlight of the light, 0 for none.
    float specular = 0.25f;
    /// Works the highlight out at every pixel. Off, it is worked out at the corners like
    /// the rest of the light, which is much cheaper to draw and right for surfaces cut
    /// fine enough (see MeshBuilder::Patch) or too small to show the difference.
    bool pixelHighlight = true;
    /// Opaque surfaces are drawn in rising order of this, nearest first within one value.
    /// Broad surfaces that everything else stands on (road 1, ground 2) go last, so their
    /// hidden parts fail the depth test before they are shaded.
    int drawOrder = 0;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    bool IsBlended() const { return transparent || color.a < 0.999f; }
};
using MaterialPtr = std::shared_ptr<Material>;

/// A new shared material of the given colour.
inline MaterialPtr MakeMaterial(const Vec4& color, bool transparent = false) {
    return std::make_shared<Material>(color, transparent);
}

}  // namespace engine
