/*
 * Builds the view and projection matrices of a camera and registers it with the render system
 * while it is enabled. The view comes from the object's world matrix, first shifted by LensWorld,
 * then stripped of scale and inverted by ViewFrom.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera* Camera::Main(Engine& engine) {
    if (auto* render = engine.FindSystem<RenderSystem>()) return render->MainCamera();
    for (GameObject* o : engine.FindAllWithTag(kMainCameraTag))
        if (auto* c = o->GetComponent<Camera>(); c && c->Enabled()) return c;
    return nullptr;
}

Mat4 Camera::ViewFrom(const Mat4& world) {
    // Keep the placement rigid: a scaled parent must not squash the picture.
    Mat4 rigid(1.f);
    for (int i = 0; i < 3; ++i) rigid[i] = Vec4(SafeNormalize(Vec3(world[i])), 0.f);
    rigid[3] = world[3];
    return glm::inverse(rigid);
}

Mat4 Camera::LensWorld(const Mat4& world) const {
    if (lensOffset == Vec3(0.f)) return world;
    Mat4 lens = world;
    // The offset is in the object's unscaled frame, so a scaled parent does not stretch the boom.
    Vec3 shift(0.f);
    // Column i of the matrix is the object's own axis i in world space; normalising it drops the
    // scale.
    for (int i = 0; i < 3; ++i) shift += SafeNormalize(Vec3(world[i])) * lensOffset[i];
    lens[3] = world[3] + Vec4(shift, 0.f);
    return lens;
}

Mat4 Camera::ViewMatrix() const {
    return ViewFrom(LensWorld(GetTransform().LocalToWorld()));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed, so +z runs away from the eye, with depth from -1 to 1 as GL expects.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.f ? aspect : 1.f, nearClipPlane,
                                 farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
    const Vec4 eye = ViewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = ProjectionMatrix(screen.y > 0.f ? screen.x / screen.y : 1.f) * eye;
    // Keeps the division finite for a point in the camera's own plane.
    const float w = clip.w != 0.f ? clip.w : 1e-6f;
    // On an 800 x 600 screen, the centre of the view gives (400, 300); y is flipped because clip
    // space points up.
    return {(clip.x / w * 0.5f + 0.5f) * screen.x, (0.5f - clip.y / w * 0.5f) * screen.y, eye.z};
}

void Camera::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
}

void Camera::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace engine
