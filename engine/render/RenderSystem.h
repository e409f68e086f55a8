#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class BlobShadow;
class Camera;
class EffectBuilder;
class GameObject;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// The renderer's service. Each frame's Render draws, in this order: opaque meshes, blob
/// shadows, then transparent meshes, particles, trails and lines back to front, then the
/// UiDrawList on top. The null backend keeps state only: particles and trails simulate
/// the same (they do that themselves), only nothing is drawn.
///
/// Renderers, cameras and effects register themselves while they are enabled, so add the
/// RenderSystem before objects are created. Add it after the UiSystem, whose Render
/// fills Ui() for this frame.
class RenderSystem : public System {
public:
    /// Where a physics body is drawn this frame: its pose interpolated by `alpha` (the
    /// share of a physics step since the last one). False for objects without a body.
    using PoseQuery =
        std::function<bool(const GameObject& object, float alpha, Vec3& position, Quat& rotation)>;

    /// A null `backend` (for example a GL backend that failed to start) gives the null one.
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    /// A render system with the null backend and a fixed screen size.
    static std::unique_ptr<RenderSystem> CreateNull(Vec2 screenSize = {540.f, 960.f});

    /// The interface's screen-space triangles, filled by the interface toolkit each frame.
    UiDrawList& Ui() { return _ui; }
    RenderSettings& Settings() { return _settings; }
    RenderBackend& Backend() { return *_backend; }
    bool HasGpu() const { return _backend->HasGpu(); }
    /// Drawable size in pixels.
    Vec2 ScreenSize() const { return _backend->ScreenSize(); }
    long long FramesRendered() const { return _frames; }
    /// No one looks at the frames (a headless run of the game): particle systems and
    /// trails keep their clocks and play states but make no particles or points, and
    /// scenes may leave out meshes that are only ever drawn. Off by default.
    void SetUnseen(bool unseen) { _unseen = unseen; }
    bool Unseen() const { return _unseen; }

    /// The last frame drawn (empty on the null backend or before the first frame).
    CapturedImage Capture() { return _backend->Capture(); }
    /// Writes the last frame drawn as a PNG; false (with a warning) when there is none
    /// or the file cannot be written.
    bool Screenshot(const std::string& path, std::string* why = nullptr);
    static bool WritePng(const CapturedImage& image, const std::string& path, std::string* why = nullptr);

    /// The first enabled camera on an object tagged "MainCamera", else the first enabled one.
    Camera* MainCamera() const;

    /// Lets bodies moved by physics be drawn between their last two physics poses.
    void SetPoseQuery(PoseQuery query) { _poseQuery = std::move(query); }
    /// The world matrix `object` is drawn with this frame: its transform, moved along
    /// with the interpolated pose of the nearest body at or above it.
    Mat4 DrawMatrix(const GameObject& object) const;

    void Render(Engine& engine, float alpha) override;

    // Registration, done by the components as they are enabled and disabled.
    void Add(MeshRenderer& r) { _meshes.push_back(&r); }
    void Remove(MeshRenderer& r) { Erase(_meshes, &r); }
    void Add(Camera& c) { _cameras.push_back(&c); }
    void Remove(Camera& c) { Erase(_cameras, &c); }
    void Add(LineRenderer& l) { _lines.push_back(&l); }
    void Remove(LineRenderer& l) { Erase(_lines, &l); }
    void Add(TrailRenderer& t) { _trails.push_back(&t); }
    void Remove(TrailRenderer& t) { Erase(_trails, &t); }
    void Add(ParticleSystem& p) { _particles.push_back(&p); }
    void Remove(ParticleSystem& p) { Erase(_particles, &p); }
    void Add(BlobShadow& s) { _shadows.push_back(&s); }
    void Remove(BlobShadow& s) { Erase(_shadows, &s); }
    size_t MeshRendererCount() const { return _meshes.size(); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
    /// The frame's draw lists from the registered renderers, in the steps below.
    void BuildFrame(RenderFrame& frame);
    void StartFrame(RenderFrame& frame) const;
    /// Fills the frame's view, projection, eye and clear colour; returns the lens's world
    /// matrix, whose axes face the effects to the camera.
    Mat4 PlaceCamera(RenderFrame& frame) const;
    /// The visible meshes, into the opaque or the transparent list by their material.
    void AddMeshes(RenderFrame& frame) const;
    void AddShadow(RenderFrame& frame, const BlobShadow& shadow);
    /// Particles, trails and lines as camera-facing triangles in the transparent list.
    void AddEffects(RenderFrame& frame, EffectBuilder& fx) const;
    static void SortForDrawing(RenderFrame& frame);

    std::unique_ptr<RenderBackend> _backend;
    RenderSettings _settings;
    UiDrawList _ui;
    PoseQuery _poseQuery;
    float _alpha = 0.f;
    long long _frames = 0;
    bool _unseen = false;
    std::vector<MeshRenderer*> _meshes;
    std::vector<Camera*> _cameras;
    std::vector<LineRenderer*> _lines;
    std::vector<TrailRenderer*> _trails;
    std::vector<ParticleSystem*> _particles;
    std::vector<BlobShadow*> _shadows;
    RenderFrame _frame;  // kept to reuse its memory
};

}  // namespace engine
