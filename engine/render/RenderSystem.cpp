/*
 * Collects the registered cameras, meshes, shadows and effects into one RenderFrame per Render
 * call and passes it to the backend. BuildFrame must place the camera before adding anything,
 * because culling, distances and billboards depend on it, and it sorts last. Effects append to one
 * shared vertex array and their items hold ranges into it, so sorting moves items and not
 * vertices. Camera and objects both get their pose from DrawMatrix, which keeps them at the same
 * moment between physics steps. The last drawn frame can also be saved as a PNG.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/internal/NullRenderBackend.h"

namespace engine {
namespace {

/// The six planes of a view-projection's clip volume, pointing inward.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProj) {
        // A point is inside the clip volume when x, y and z each lie between -w and w. That makes
        // each plane the w row plus or minus one other row, with a result of zero or more on the
        // inner side.
        const Mat4 m = glm::transpose(viewProj);  // rows of the matrix as columns
        for (int i = 0; i < 3; ++i) {
            _planes[2 * i] = m[3] + m[i];
            _planes[2 * i + 1] = m[3] - m[i];
        }
    }
    /// False only when the box lies wholly outside one of the planes.
    bool Sees(const Aabb& box) const {
        const Vec3 e = box.Extents();
        for (const Vec4& p : _planes) {
            // `reach` is how far the box extends along the plane's normal. For the plane x >= 0
            // and a half-width of 2, a centre at x = -1 is kept and one at -3 is rejected. The
            // planes need not be normalised, because both sides of the comparison carry the same
            // factor.
            const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
            if (glm::dot(Vec3(p), box.center) + p.w < -reach) return false;
        }
        return true;
    }

private:
    Vec4 _planes[6];
};

/// Adds what `build` writes to the frame's effect vertices as one blended item, sorted by
/// the distance of `anchor` from the camera. An effect that wrote nothing adds no item.
template <class Build>
void AddEffect(RenderFrame& frame, const Vec3& anchor, bool soft, bool additive, Build&& build) {
    DrawItem item;
    item.kind = DrawItem::Kind::Effect;
    // The range starts at the current end of the array, so `build` must only append to this
    // frame's effectVertices.
    item.first = static_cast<uint32_t>(frame.effectVertices.size());
    build();
    item.count = static_cast<uint32_t>(frame.effectVertices.size()) - item.first;
    item.soft = soft;
    item.additive = additive;
    item.depth = glm::distance(frame.cameraPosition, anchor);
    if (item.count > 0) frame.transparent.push_back(item);
}

/// The footprint of the renderers at and below `object`, measured in the object's own
/// frame so a turned car keeps a car-shaped shadow: its size on the ground (with a margin)
/// and the offset of its middle. False when nothing below has a mesh.
bool MeasureFootprint(const GameObject& object, Vec2& size, Vec3& offset) {
    std::vector<MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    const Mat4 toLocal = glm::inverse(object.transform.LocalToWorld());
    // The limits start inside out, so the first box replaces both. If no mesh is found they stay
    // that way, which the test after the loop detects, and the outputs are left untouched.
    Vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : renderers) {
        MeshPtr mesh = r->GetMesh();
        if (!mesh || mesh->positions.empty()) continue;
        const Aabb box = MeshRenderer::BoundsOf(*mesh, toLocal * r->GetTransform().LocalToWorld());
        lo = glm::min(lo, box.Min());
        hi = glm::max(hi, box.Max());
    }
    if (lo.x > hi.x) return false;
    const Vec3 s = object.transform.LossyScale();
    // Measuring in the object's own frame divided its scale out, so it is put back here. A
    // footprint of 2 by 4 at scale 1 becomes 2.7 by 5.4 with the margin.
    size = Vec2((hi.x - lo.x) * s.x, (hi.z - lo.z) * s.z) * 1.35f;
    offset = Vec3((lo + hi) * 0.5f) * s;
    offset.y = 0.f;
    return true;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {
    // `_backend` is therefore never null after construction, and the other methods use it without
    // a check.
    if (!_backend) _backend = std::make_unique<NullRenderBackend>();
}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(Vec2 screenSize) {
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(screenSize));
}

// The first active camera with the main tag wins, otherwise the first active one in the list. The
// result is null when none is active, which PlaceCamera handles with a default view.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : _cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->Object().CompareTag(Camera::kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

Mat4 RenderSystem::DrawMatrix(const GameObject& object) const {
    const Mat4 world = object.transform.LocalToWorld();
    if (!_poseQuery) return world;
    // The search goes upward from the object itself and stops at the nearest one the pose query
    // answers for. When none does, the current transform is used as it is.
    for (const Transform* t = &object.transform; t; t = t->Parent()) {
        Vec3 position;
        Quat rotation;
        if (!_poseQuery(t->Object(), _alpha, position, rotation)) continue;
        // Everything below the body keeps its place relative to it, camera included.
        const Mat4 bodyNow = t->LocalToWorld();
        const Mat4 bodyDrawn = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation) *
                               glm::scale(Mat4(1.f), t->LossyScale());
        // The inverse takes out the body's current pose, leaving the object's place relative to
        // the body, which is then put under the drawn pose. With the body at x = 10 but drawn at
        // 9.5, a wheel at 11 is drawn at 10.5.
        return bodyDrawn * glm::inverse(bodyNow) * world;
    }
    return world;
}

bool RenderSystem::WritePng(const CapturedImage& image, const std::string& path, std::string* why) {
    if (image.Empty()) return false;
    std::vector<uint8_t> opaque = image.rgba;
    // The frame is composed over an opaque background; keep the file opaque too.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // Encoded in memory and written with every step checked: stb's own file writer reports
    // success for a file it could not fill (a full disk leaves an empty PNG).
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The rows are tightly packed, four bytes to a pixel. An encoding failure returns without
    // touching `why`, which is why Screenshot fills in its reason beforehand.
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, opaque.data(), image.width * 4) ==
        0)
        return false;
    return RegularFile::Write(path, png, why);
}

bool RenderSystem::Screenshot(const std::string& path, std::string* why) {
    const CapturedImage image = Capture();
    if (image.Empty()) {
        if (why) *why = "no frame has been drawn";
        LogWarning("screenshot: no frame has been drawn (the null renderer draws none)");
        return false;
    }
    std::string reason = "the image could not be encoded";
    if (!WritePng(image, path, &reason)) {
        // A caller that passes `why` gets the reason and reports it itself; the log is used only
        // when there is nowhere else to put it.
        if (why)
            *why = reason;
        else
            LogWarning("screenshot: cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

void RenderSystem::Render(Engine&, float alpha) {
    // Stored before the frame is built, because DrawMatrix passes it to the pose query.
    _alpha = alpha;
    ++_frames;
    if (_backend->HasGpu()) BuildFrame(_frame);
    _backend->Draw(_frame);
}

void RenderSystem::AddShadow(RenderFrame& frame, const BlobShadow& shadow) {
    const GameObject& object = shadow.Object();
    const Mat4 drawn = DrawMatrix(object);
    Vec2 size = shadow.size;
    Vec3 offset(0.f);
    // A shadow without a size of its own takes the footprint of what it lies under.
    if ((size.x <= 0.f || size.y <= 0.f) && !MeasureFootprint(object, size, offset)) return;
    // A w of 0 leaves the translation out, so these are directions. They still carry the object's
    // scale.
    const Vec3 forward = Vec3(drawn * Vec4(0.f, 0.f, 1.f, 0.f));
    const Vec3 right = Vec3(drawn * Vec4(1.f, 0.f, 0.f, 0.f));
    // The axes are normalised because MeasureFootprint has already scaled the offset; using them
    // as they are would apply the scale twice.
    Vec3 center = Vec3(drawn[3]) + SafeNormalize(forward) * offset.z + SafeNormalize(right) * offset.x;
    const float height = center.y - shadow.groundHeight;
    // With a fadeHeight of 4, a shadow 1 unit up keeps 0.75 of its opacity and one 4 units up is
    // skipped. Below groundHeight the clamp holds it at full strength, and a fadeHeight of zero or
    // less turns fading off.
    const float fade = shadow.fadeHeight > 0.f ? std::clamp(1.f - height / shadow.fadeHeight, 0.f, 1.f) : 1.f;
    if (fade <= 0.f || shadow.opacity <= 0.f) return;
    // Lying exactly in the ground's plane, the quad would flicker against it in the depth test, so
    // it is lifted slightly.
    center.y = shadow.groundHeight + 0.02f;
    const Vec3 eye = frame.cameraPosition;
    EffectBuilder fx(frame.effectVertices, eye, kRight, kUp);
    DrawItem item;
    item.kind = DrawItem::Kind::Effect;
    item.first = static_cast<uint32_t>(frame.effectVertices.size());
    fx.GroundQuad(center, forward, size, Vec4(0.f, 0.f, 0.f, shadow.opacity * fade));
    item.count = static_cast<uint32_t>(frame.effectVertices.size()) - item.first;
    item.soft = true;
    // The item's depth stays 0: SortForDrawing leaves this list alone, so shadows are drawn in the
    // order they were added.
    frame.shadows.push_back(item);
}

void RenderSystem::BuildFrame(RenderFrame& frame) {
    StartFrame(frame);
    const Mat4 cameraWorld = PlaceCamera(frame);
    EffectBuilder fx(frame.effectVertices, frame.cameraPosition, SafeNormalize(Vec3(cameraWorld[0])),
                     SafeNormalize(Vec3(cameraWorld[1])));
    AddMeshes(frame);
    for (BlobShadow* s : _shadows) AddShadow(frame, *s);
    AddEffects(frame, fx);
    SortForDrawing(frame);
}

void RenderSystem::StartFrame(RenderFrame& frame) const {
    // The lists keep their memory from the last frame.
    frame.opaque.clear();
    frame.shadows.clear();
    frame.transparent.clear();
    frame.effectVertices.clear();
    frame.settings = _settings;
    // The frame borrows this system's list and does not copy it, so the pointer is good only as
    // long as the system lives.
    frame.ui = &_ui;
}

Mat4 RenderSystem::PlaceCamera(RenderFrame& frame) const {
    const Vec2 screen = ScreenSize();
    // A drawable without height, such as a minimised window, would otherwise divide by zero.
    const float aspect = screen.y > 0.f ? screen.x / screen.y : 1.f;
    const Camera* camera = MainCamera();
    // The camera goes through DrawMatrix like any object, so one riding on a moving body does not
    // jitter against it. Without a camera the view is from the origin with a default lens.
    const Mat4 cameraWorld = camera ? camera->LensWorld(DrawMatrix(camera->Object())) : Mat4(1.f);
    frame.view = Camera::ViewFrom(cameraWorld);
    frame.projection = camera ? camera->ProjectionMatrix(aspect)
                              : glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 1000.f);
    frame.cameraPosition = Vec3(cameraWorld[3]);
    frame.clearColor = camera ? camera->backgroundColor : Vec4(_settings.fogColor, 1.f);
    return cameraWorld;
}

void RenderSystem::AddMeshes(RenderFrame& frame) const {
    static const Material kDefaultMaterial;
    const Vec3 eye = frame.cameraPosition;
    // Needs the view and projection that PlaceCamera wrote for this frame.
    const Frustum frustum(frame.projection * frame.view);
    for (MeshRenderer* r : _meshes) {
        MeshPtr mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Material& m = r->material ? *r->material : kDefaultMaterial;
        if (m.color.a <= 0.001f) continue;
        const Mat4 model = DrawMatrix(r->Object());
        const Aabb box = MeshRenderer::BoundsOf(r->LocalBounds(mesh), model);
        if (!frustum.Sees(box)) continue;
        DrawItem item;
        item.depth = glm::distance(eye, box.center);
        // Visibility and distance were both decided with the nearer mesh's box, so a far mesh
        // reaching outside it could vanish while still in view. `mesh` may be moved from because
        // this is its last use.
        item.mesh = r->farMesh && item.depth > r->farDistance ? r->farMesh : std::move(mesh);
        item.model = model;
        item.color = m.color;
        item.unlit = m.unlit;
        item.specular = m.specular;
        item.pixelHighlight = m.pixelHighlight;
        item.drawOrder = m.drawOrder;
        (m.IsBlended() ? frame.transparent : frame.opaque).push_back(std::move(item));
    }
}

void RenderSystem::AddEffects(RenderFrame& frame, EffectBuilder& fx) const {
    for (ParticleSystem* p : _particles) {
        if (p->ParticleCount() == 0) continue;
        const Mat4 world = DrawMatrix(p->Object());
        // The whole system is sorted as one item by its object's origin, so the particles of two
        // overlapping systems do not interleave.
        AddEffect(frame, Vec3(world[3]), p->look == ParticleSystem::Look::Soft, p->additive,
                  [&] { p->BuildGeometry(fx, world); });
    }
    for (TrailRenderer* t : _trails) {
        if (t->PointCount() == 0) continue;
        const Vec3 head = Vec3(DrawMatrix(t->Object())[3]);
        AddEffect(frame, head, false, false, [&] { t->BuildGeometry(fx, head); });
    }
    for (LineRenderer* l : _lines) {
        if (l->PositionCount() < 2) continue;
        const Mat4 world = DrawMatrix(l->Object());
        const Vec3 a = l->GetPosition(0), b = l->GetPosition(l->PositionCount() - 1);
        // The anchor is halfway between the first and last points, whatever lies between them.
        // Local points need the object's matrix first, to be comparable with the camera's
        // position.
        const Vec3 mid = l->useWorldSpace ? (a + b) * 0.5f : Vec3(world * Vec4((a + b) * 0.5f, 1.f));
        AddEffect(frame, mid, false, false, [&] { l->BuildGeometry(fx, world); });
    }
}

void RenderSystem::SortForDrawing(RenderFrame& frame) {
    // Opaque front to back lets the depth test skip hidden pixels; blended back to front.
    auto nearer = [](const DrawItem& a, const DrawItem& b) {
        return a.drawOrder != b.drawOrder ? a.drawOrder < b.drawOrder : a.depth < b.depth;
    };
    // drawOrder outranks distance: an item of order 0 at 50 units goes before one of order 1 at 5.
    // The stable sort keeps ties in the order they were added, so they do not swap from frame to
    // frame.
    std::stable_sort(frame.opaque.begin(), frame.opaque.end(), nearer);
    // Blended items ignore drawOrder, since they cover each other correctly only when sorted by
    // distance.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

}  // namespace engine
