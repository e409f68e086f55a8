#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

/// A vertex of the unlit effects (particles, trails, lines, blob shadows), in world space.
struct EffectVertex {
    Vec3 position;
    Vec4 color;
    Vec2 uv;  ///< across the quad, 0..1; the soft look fades out toward the rim
};

/// One thing to draw: a lit mesh, or a run of effect triangles.
struct DrawItem {
    enum class Kind { Mesh, Effect };
    Kind kind = Kind::Mesh;
    // Mesh
    MeshPtr mesh;
    Mat4 model{1.f};
    Vec4 color{1.f};
    bool unlit = false;
    float specular = 0.f;
    bool pixelHighlight = true;
    int drawOrder = 0;  ///< opaque meshes: see Material::drawOrder
    // Effect: vertices [first, first + count) of RenderFrame::effectVertices, three per triangle
    uint32_t first = 0;
    uint32_t count = 0;
    bool soft = false;      ///< round, fading toward the rim (smoke, shadows)
    bool additive = false;  ///< adds light (fire, sparks) instead of covering
    float depth = 0.f;      ///< distance from the camera, for sorting
};

/// Everything a backend needs to draw one frame, built by the RenderSystem.
struct RenderFrame {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 cameraPosition{0.f};
    Vec4 clearColor{0.f, 0.f, 0.f, 1.f};
    RenderSettings settings;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> shadows;      ///< blob shadows, drawn right after the opaque objects
    std::vector<DrawItem> transparent;  ///< back to front
    std::vector<EffectVertex> effectVertices;
    const UiDrawList* ui = nullptr;  ///< drawn last, over everything
};

}  // namespace engine
