#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class RenderSystem;

/// A perspective camera looking along its object's forward axis (+z), up along +y.
/// Any object can carry one; the main camera is the first enabled camera on an object
/// tagged "MainCamera", or else the first enabled camera.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.f;  ///< vertical, in degrees
    /// Where the lens sits in the object's own frame: the view is taken from there,
    /// along the object's forward axis. A lens behind the object's origin (a boom) turns
    /// around the origin when the object turns, so what the origin marks stays in view.
    Vec3 lensOffset{0.f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// The colour behind everything (a display colour, like material colours).
    Vec4 backgroundColor{0.7f, 0.8f, 0.92f, 1.f};

    /// The scene's main camera, or null. Works without a RenderSystem too (then only
    /// active objects tagged "MainCamera" count).
    static Camera* Main(Engine& engine);

    /// The lens's world placement for the object placed at `world`.
    Mat4 LensWorld(const Mat4& world) const;
    /// World-to-camera matrix of a camera placed at `world` (its scale ignored).
    static Mat4 ViewFrom(const Mat4& world);
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    /// A world point on a screen of `screen` pixels: x and y in pixels from the top left,
    /// z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSystem* _system = nullptr;
};

}  // namespace engine
