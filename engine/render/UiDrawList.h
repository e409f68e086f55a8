#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A texture the interface draws with: the glyph atlas (1 channel, alpha) or generated
/// icons (4 channels, RGBA). The GPU copy is refreshed whenever `version` changes.
struct UiTexture {
    int width = 0;
    int height = 0;
    int channels = 4;  ///< 1 (alpha only) or 4 (RGBA)
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
};

struct UiVertex {
    Vec2 position;  ///< window pixels, origin top left
    Vec2 uv;
    Vec4 color;  ///< multiplied with the texture (white where there is none)
};

/// A run of triangles sharing one texture (-1: solid colour).
struct UiBatch {
    int texture = -1;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The screen-space triangles the interface builds each frame, in drawing order, drawn
/// by the renderer over the 3D scene.
class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    /// Adds a quad given its four corners (top left, top right, bottom right, bottom left).
    void AddQuad(const Vec2 p[4], const Vec2 uv[4], const Vec4& color, int texture) {
        uint32_t base = static_cast<uint32_t>(vertices.size());
        const UiVertex v[4] = {
            {p[0], uv[0], color}, {p[1], uv[1], color}, {p[2], uv[2], color}, {p[3], uv[3], color}};
        vertices.insert(vertices.end(), v, v + 4);
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
        const uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices.insert(indices.end(), q, q + 6);
        batches.back().indexCount += 6;
    }
    /// Adds quads already made (four vertices each, in AddQuad's corner order) with one
    /// texture: the same list as adding them one by one, without building them again.
    void AddQuads(const UiVertex* quadVertices, size_t quads, int texture) {
        if (quads == 0) return;
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), quadVertices, quadVertices + quads * 4);
        for (size_t i = 0; i < quads; ++i, base += 4) {
            const uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            indices.insert(indices.end(), q, q + 6);
        }
        batches.back().indexCount += static_cast<uint32_t>(6 * quads);
    }
    /// Registers a texture; the id stays valid for the draw list's life.
    int AddTexture(UiTexture texture) {
        textures.push_back(std::move(texture));
        return static_cast<int>(textures.size()) - 1;
    }

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiTexture> textures;  ///< persistent across frames
};

}  // namespace engine
