// A small interface scene for the toolkit's tests: an engine with input and a UiSystem,
// a canvas on the reference screen, and helpers to read the draw list back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace tether::test {

constexpr double kFrame = 1.0 / 60.0;

struct UiScene {
    engine::Engine engine;
    engine::Input& input = engine.AddSystem(std::make_unique<engine::Input>());
    engine::UiSystem& ui = engine.AddSystem(std::make_unique<engine::UiSystem>());
    engine::GameObject& root = engine.CreateObject("Canvas");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();

    explicit UiScene(engine::Vec2 screen = {540.f, 960.f}) { input.SetScreenSize(screen); }

    /// A child of `parent` (the canvas when null) with a UiRect.
    engine::UiRect& Box(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine.CreateObject(name, &(parent ? *parent : root).transform);
        return o.AddComponent<engine::UiRect>();
    }
    void Frame() { engine.Frame(kFrame); }
    void Pointer(int id, engine::PointerEvent::Phase phase, engine::Vec2 at) {
        input.PushPointer({id, phase, at});
    }
    void Key(engine::InputKey key, bool down) { input.PushKey({key, down}); }
};

/// Summed area of the draw list's triangles that use textures with `channels` channels
/// (0: every triangle).
inline float TriangleArea(const engine::UiDrawList& list, int channels = 0) {
    float area = 0.f;
    for (const engine::UiBatch& b : list.batches) {
        if (channels && (b.texture < 0 || list.textures[static_cast<size_t>(b.texture)].channels != channels))
            continue;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 3) {
            engine::Vec2 a = list.vertices[list.indices[i]].position;
            engine::Vec2 c = list.vertices[list.indices[i + 1]].position;
            engine::Vec2 d = list.vertices[list.indices[i + 2]].position;
            engine::Vec2 u = c - a, v = d - a;
            area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
        }
    }
    return area;
}

/// Bounding box of the vertices of batches whose texture has `channels` channels.
inline engine::UiBounds VertexBounds(const engine::UiDrawList& list, int channels) {
    engine::UiBounds b{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
    for (const engine::UiBatch& batch : list.batches) {
        if (batch.texture < 0 || list.textures[static_cast<size_t>(batch.texture)].channels != channels)
            continue;
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            engine::Vec2 p = list.vertices[list.indices[i]].position;
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

}  // namespace tether::test
