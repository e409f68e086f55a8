#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;

/// Placement of an object: local position, rotation and scale relative to its parent.
/// World values are computed on demand by walking up the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return *_owner; }
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    /// Room for `count` children, for a parent that objects join in the middle of play.
    void ReserveChildren(size_t count) { _children.reserve(count); }

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& local);

    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& local);

    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s);
    /// Product of the local scales up the hierarchy (exact for unrotated or uniform scales).
    Vec3 LossyScale() const;

    /// World Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Local direction to world, rotation only.
    Vec3 TransformDirection(const Vec3& local) const;
    /// World direction to local, rotation only.
    Vec3 InverseTransformDirection(const Vec3& world) const;
    /// World vector to local, rotation and scale, no translation.
    Vec3 InverseTransformVector(const Vec3& world) const;
    /// Local-to-world matrix (translation, rotation, scale).
    Mat4 LocalToWorld() const;

    /// Turns the object by `degrees` about a world axis through a world point; the
    /// position moves on the circle and the heading turns with it.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    /// Turns the object by `degrees` about a world axis through its own position.
    void RotateWorld(const Vec3& axis, float degrees);
    /// Turns the object so that its forward axis points at `target`, `up` as the hint.
    void LookAt(const Vec3& target, const Vec3& up = kUp);

    /// Re-parents; with `keepWorld` the world position, rotation and scale stay as they are.
    /// A null parent puts the object at the top level.
    void SetParent(Transform* parent, bool keepWorld = true);

    /// Increases whenever this transform or any ancestor is changed by a setter.
    /// Physics uses it to tell which objects code has moved.
    uint64_t ChangeStamp() const;
    /// The newest change stamp of this transform and its ancestors below `ancestor` (all of
    /// them when it is not one; 0 for `ancestor` itself): what a pose relative to
    /// `ancestor` follows.
    uint64_t ChangeStampBelow(const Transform& ancestor) const;

    /// The newest change stamp of any transform (a transform changed since a stamp was
    /// read when this is larger).
    static uint64_t LatestStamp();

private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    /// Drops the world rotation and scale kept here and below (they follow this one's).
    void ForgetWorld();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.f};
    Quat _localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 _localScale{1.f};
    uint64_t _stamp = 0;
    static constexpr int64_t kNoSlot = -1;
    int64_t _touchSlot = kNoSlot;  // place in the engine's list of changed transforms
    Engine* _touchLog = nullptr;   // the engine of that list, kept for the destructor
    // World rotation and scale, worked out from the parent's when first asked for and kept
    // until a rotation, scale or parent changes here or above; the same arithmetic as
    // walking up each time. Known here implies known at the parent.
    mutable Quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 _worldScale{1.f};
    mutable bool _rotationKnown = false;
    mutable bool _scaleKnown = false;
};

}  // namespace engine
