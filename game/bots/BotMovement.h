#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AudioController;
class BotGrapplingSystem;
class DriftVisualSystem;

/// Drives one bot: straight ahead with its heading snapped to the grid, or, while its
/// hook slings, around the grapple point with the body tilted into the turn. Also
/// takes the pushes of the player's hook and the bot's death at a wall.
class BotMovement : public engine::Component {
public:
    /// The bot orbits its hook's grapple point; set by the hook, cleared by the look-ahead.
    bool _isSlinging = false;
    /// Pushed once by the player's hook; never cleared.
    bool _isPushed = false;
    AudioController* _audioController = nullptr;  ///< found on start
    /// Wheel spin per physics step, in radians; the scene may set it.
    float _rotationAngle = 80.f;
    /// The body holding the car model; it yaws about _driftPoint while drifting.
    engine::Ref<engine::GameObject> _car;
    engine::Ref<engine::GameObject> _driftPoint;
    DriftVisualSystem* _driftVisualSystem = nullptr;  ///< found on start
    /// Cruising speed in world units per second.
    float _currentSpeed = 0.f;
    float _startSpeed = 17.f;
    BotGrapplingSystem* _grapplingBot = nullptr;  ///< found on start
    engine::Rigidbody* _rb = nullptr;             ///< found on start
    /// Limit of the body's drift yaw, compared with the y component of its local rotation.
    float _rotationDriftMaxValue = 0.4f;
    float _wheelsRotationSpeed = 3.f;
    /// Length in world units of the look-ahead ray that ends a drift.
    float _fieldOfView = 40.f;
    /// Alive; cleared for good by Death.
    bool _isCanMove = true;
    /// Speed at which the last drift began; non-zero restores full speed on the next straight.
    float _saveVelocity = 0.f;
    /// Side of the current drift: -1 point on the left, +1 on the right, 0 between drifts.
    int32_t side = 0;

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Kills the bot; called by its crash detector after the explosion sound.
    void Death();
    /// True while the bot lives.
    bool GetLifeState() const { return _isCanMove; }

private:
    void Move();
    void MoveForward();
    void Stopping();
    void Drifting();
    int32_t GetSide() const;
    void CheckDriftEnding();
    void RotateWheels();
    void WheelsRotateReset();
    void WheelsRotatingInMove();
    void ResetDriftRotate();
    engine::Quat ResetingAngle() const;
    void PushByHook(int side);
};

}  // namespace game
