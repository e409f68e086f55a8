#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody;
class Camera;
class Collider;
}  // namespace engine

namespace game {

class AudioController;
class DriftVisualSystem;
class Grappling;
class BotMovement;

/// Moves the player's car: drives it along its heading, swings it around the grapple
/// point while the hook holds, coasts it to a stop after the finish, wrecks it on a fatal
/// contact and takes the drift rewards (points, speed boost and penalty).
///
/// Everything runs in the physics step, so every Δt here is the fixed step.
class CarMovement : public engine::Component {
public:
    bool _isSlinging = false;
    engine::Ref<AudioController> _audioController;
    engine::Ref<engine::GameObject> _car;         ///< the body model (scene)
    engine::Ref<engine::GameObject> _driftPoint;  ///< pivot of the body's drift yaw (scene)
    engine::Ref<DriftVisualSystem> _driftVisualSystem;
    engine::Ref<Grappling> _grappling;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<BotMovement> _bot;   ///< the bot being touched, if any
    double _botCollisionTime = 0.0;  ///< wall-clock seconds at which the current bot contact began
    float _currentSpeed = 18.f;      ///< units per second
    float _minSpeed = 17.f;
    float _startSpeed = 18.f;
    float _maxSpeed = 20.f;
    float _speedGainTime = 0.1f;           ///< seconds between boost steps, and the speed added per step
    float _speedGainer = 3.f;              ///< total size of one boost or one penalty
    float _rotationDriftMaxValue = 0.45f;  ///< bound of the body's yaw quaternion y component
    float _wheelsRotationSpeed = 3.f;
    float _rotationAngle = 80.f;  ///< wheel spin per physics step, in radians
    float _saveVelocity = 0.f;    ///< non-zero: restore full speed on the next forward step
    bool _isCanMove = true;
    bool _isDrifting = false;
    bool _isDestroyed = false;
    int32_t side = 0;  ///< side of the current drift: -1 left, +1 right, 0 none
    engine::Ref<engine::Camera> _camera;

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnCollisionEnter(engine::Collider& other) override;
    void OnCollisionExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    /// Wrecks the car once: stops the race, releases the hook, starts the crash effects
    /// and breaks the model into loose physical pieces. The car object itself stays.
    void Explode();

    /// Which side of the car the grapple point lies on: +1 right (also straight ahead or
    /// behind), -1 left. Never 0.
    int32_t GetSide() const;
    /// The car's rotation with its world yaw moved to the nearest multiple of 90°
    /// (a remainder of exactly 45° goes down).
    engine::Quat ResetingAngle() const;

    // Drift rewards (event handlers).
    void OnEarnPoints();
    void OnSpeedGain();
    void SpeedUngain();

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void CheckBotCollision();
    void Destruction();

    void Move();
    void MoveForward();
    void Drifting();
    void Stopping();
    void ResetDriftRotate();
    void RotateWheels();
    void WheelsRotateReset();
    void WheelsRotatingInMove();
    void RotateCameraToGraple(bool isDrifting);
    engine::Vec3 DriveDirection() const;
    float Speed() const;

    /// Counts drift points up while the car slings, then banks them as coins.
    engine::Routine EarnPoints();
    /// Raises the speed in steps of `_speedGainTime` up to `_maxSpeed`.
    engine::Routine SpeedGain();
};

}  // namespace game
