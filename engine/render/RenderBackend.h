#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// Pixels read back from a drawn frame: RGBA, 8 bits each, top row first.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return rgba.empty(); }
};

/// What draws the frames the RenderSystem builds: the GLES backend, or the null one that
/// only keeps state (headless runs and tests).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// False for the null backend: the RenderSystem then skips building draw lists.
    virtual bool HasGpu() const = 0;
    /// Drawable size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    virtual void Draw(const RenderFrame& frame) = 0;
    /// The last frame drawn; empty when none was (or on the null backend).
    virtual CapturedImage Capture() = 0;
};

}  // namespace engine
