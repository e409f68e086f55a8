#pragma once
#include <vector>

#include "content/scene/CornerInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine
namespace game {
class CarMovement;
class Grappling;
}  // namespace game

namespace content {

/// The camera rig above the player's car. It carries the pitch and the boom, and frames
/// the shot: the car low on the screen and the post to hook next inside the open part of
/// the screen (below the HUD, above the car's popups, clear of the side edges), turning
/// and reaching ahead as far as that takes. It also shakes at a crash and widens the
/// lens for a moment when a boost starts. The car's own code leans the camera below it;
/// the rig never touches the camera's rotation, only its lens.
class ChaseRig : public engine::Component {
public:
    /// The corners in the order the track meets them.
    std::vector<CornerInfo> corners;
    engine::Ref<engine::Camera> camera;  ///< the camera below the rig
    float pitch = 32.f;                  ///< degrees down
    float height = 1.5f;                 ///< of the rig's pivot above the car
    float lookAhead = 12.f;              ///< units ahead of the car the pivot sits at rest
    float fieldOfView = 62.f;
    /// Where a post to hook may stand on the screen (fractions of its width and height).
    engine::Vec2 postMin{0.07f, 0.17f};
    engine::Vec2 postMax{0.93f, 0.8f};
    float belowHint = 0.38f;  ///< the top of that part while a hint shows (its box is above)
    /// Where the car stays.
    engine::Vec2 carMin{0.12f, 0.42f};
    engine::Vec2 carMax{0.88f, 0.84f};
    float horizon = 120.f;   ///< posts farther than this are not framed yet
    float followRate = 6.f;  ///< per second: how fast the framing follows its aim
    float shakeTime = 0.5f;  ///< seconds a crash shakes the rig
    float shakeSize = 0.9f;  ///< units at the crash, fading out
    float fovKick = 7.f;     ///< degrees added when a boost starts, easing back
    float fovKickTime = 0.6f;

    void OnStart() override;
    void OnLateUpdate() override;

    /// Index in `corners` of the post to hook next, or -1 after the last one.
    int NextPost() const;
    /// The car is swinging around post `NextPost() - 1` now.
    bool Slinging() const;
    /// Where a world point lands on the screen with the rig placed `yaw` degrees off the car
    /// and its pivot `ahead` units in front of it: x and y in fractions of the screen, z the
    /// depth in front of the lens.
    engine::Vec3 Project(const engine::Vec3& world, float yaw, float ahead) const;

private:
    /// What a framing is worked out from this frame: the car's placement, the camera's own
    /// local placement below the rig (its lean) and the lens.
    struct Shot {
        bool valid = false;
        engine::Mat4 car{1.f};
        engine::Mat4 lens{1.f};
        engine::Mat4 projection{1.f};
    };
    Shot ShotNow() const;
    engine::Mat4 ViewProjection(const Shot& shot, float yaw, float ahead) const;
    void TrackProgress();
    void Aim(float& yaw, float& ahead) const;
    float Miss(const Shot& shot, const engine::Vec3& post, float yaw, float ahead) const;
    void Shake(float dt, engine::Vec3& offset, float& roll);
    float Kick(float dt);

    engine::Ref<game::CarMovement> _car;
    engine::Ref<game::Grappling> _hook;
    engine::RenderSystem* _render = nullptr;
    int _swung = -1;  // the last post the car has swung around
    bool _slinging = false;
    float _yaw = 0.f;
    float _ahead = 12.f;
    float _shakeLeft = 0.f;
    float _shakeClock = 0.f;
    float _kickLeft = 0.f;
    float _lastSpeed = 0.f;
    float _sinceRise = 1e9f;
    bool _wasDestroyed = false;
    bool _aimed = false;
};

}  // namespace content
