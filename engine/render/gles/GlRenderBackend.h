#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

/// Draws frames with OpenGL ES 3.0 into a multisampled offscreen target, resolves it and
/// copies it to the window; the resolved picture stays readable for screenshots. Where
/// there is no multisampling (software rasterisers) and the window has a depth buffer,
/// frames go straight into the window, and Capture draws the last frame once more into
/// a target of its own: the RenderFrame last given to Draw must then still be there,
/// unchanged (the RenderSystem keeps it).
/// Needs the window's GL context current on this thread for its whole life: destroy it
/// (the RenderSystem, that is the Engine) before the window.
class GlRenderBackend final : public RenderBackend {
public:
    /// Looks a GL entry point up by name (SDL_GL_GetProcAddress, eglGetProcAddress).
    using ProcLoader = void* (*)(const char*);
    struct Options {
        ProcLoader getProcAddress = nullptr;
        /// The window's drawable size in pixels, asked once per frame.
        std::function<Vec2()> drawableSize;
        /// Samples per pixel wanted; fewer where the GPU offers fewer, 1 turns it off.
        int samples = 4;
        /// Samples per pixel on a software rasteriser (llvmpipe, softpipe, SwiftShader),
        /// which pays for every sample on the CPU.
        int softwareSamples = 1;
        /// Always draws into a target of its own and copies it to the window, even where
        /// the frames could go straight into the window.
        bool ownTarget = false;
        /// Whether the context still exists, asked when the backend goes: if the window
        /// went first, its GL objects went with it and are not released again.
        std::function<bool()> contextAlive;
    };

    /// Null, with the reason logged, when an entry point is missing or a shader fails.
    static std::unique_ptr<GlRenderBackend> Create(Options options);
    ~GlRenderBackend() override;

    bool HasGpu() const override { return true; }
    Vec2 ScreenSize() const override;
    void Draw(const RenderFrame& frame) override;
    CapturedImage Capture() override;
    /// Samples per pixel in use.
    int Samples() const;
    /// Whether frames go straight into the window (else through a target of its own).
    bool DrawsIntoWindow() const;
    /// The GL renderer's name (for example "llvmpipe").
    const std::string& RendererName() const;

    /// The context was lost (a browser reclaims it when memory runs short or the page
    /// goes to the background): every GL object went with it. Forgets them without
    /// releasing them, and draws nothing until RebuildGlObjects.
    void DropGlObjects();
    /// Makes every GL object again in the current (restored or new) context: programs and
    /// buffers here, and meshes, textures (the glyph and icon atlases among them) and
    /// frame targets from what the next frames hold, as they are first drawn. False, with
    /// the reason logged, when the context refuses them; drawing stays off then.
    bool RebuildGlObjects();
    /// False between DropGlObjects and a successful RebuildGlObjects.
    bool HasGlObjects() const { return _impl != nullptr; }
    /// How many times the GL objects were made again.
    int Rebuilds() const { return _rebuilds; }

private:
    struct Impl;
    GlRenderBackend();
    Options _options;
    std::unique_ptr<Impl> _impl;
    int _rebuilds = 0;
};

}  // namespace engine
