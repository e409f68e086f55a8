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
    Vec4 color;     ///< multiplied with the texture (white where there is none)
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
        for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color});
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
        const uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices.insert(indices.end(), q, q + 6);
        batches.back().indexCount += 6;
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
