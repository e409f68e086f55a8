#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

/// No window and no GPU: counts frames and keeps a screen size, draws nothing.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(Vec2 screenSize = {540.f, 960.f}) : _screen(screenSize) {}
    bool HasGpu() const override { return false; }
    Vec2 ScreenSize() const override { return _screen; }
    void SetScreenSize(Vec2 size) { _screen = size; }
    void Draw(const RenderFrame&) override { ++_frames; }
    CapturedImage Capture() override { return {}; }
    long long FramesDrawn() const { return _frames; }

private:
    Vec2 _screen;
    long long _frames = 0;
};

}  // namespace engine
