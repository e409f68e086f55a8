/*
 * Moves a bot one physics step at a time: it coasts once the game is finished, stands still while
 * dead or while play is not running, and otherwise drives straight or orbits the grapple point.
 * _isSlinging selects the orbit; BotGrapplingSystem sets it, and CheckDriftEnding clears it when
 * the look-ahead allows. The root object carries position and heading, while _car yaws separately
 * inside a drift. _saveVelocity and side link the two driving modes. Pushes and death arrive
 * between steps and act through flags that the next step reads.
 */
#include "game/bots/BotMovement.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotGrapplingSystem.h"
#include "game/core/CarInfo.h"
#include "game/core/CarKinematics.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/effects/DriftVisualSystem.h"
#include "game/grappling/Grappling.h"

namespace game {

namespace {
// The body is never this near the grapple point in play; nearer, the drift yaw would blow up.
constexpr float kMinYawDistance = 1e-4f;

// The walk starts at the object itself, so the root counts as its own descendant.
bool IsDescendantOf(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

void BotMovement::OnStart() {
    _isCanMove = true;
    _isSlinging = false;
    _currentSpeed = _startSpeed;
    // A component that is absent leaves a null pointer, which the step methods check, so a bot
    // without sounds or effects still drives.
    _audioController = Object().GetComponent<AudioController>();
    _grapplingBot = Object().GetComponent<BotGrapplingSystem>();
    _driftVisualSystem = Object().GetComponent<DriftVisualSystem>();
    _rb = Object().GetComponent<engine::Rigidbody>();
}

void BotMovement::OnFixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->isGameFinished) {
        if (_audioController) _audioController->StopEngine();
        Stopping();
    } else {
        Move();
    }
}

void BotMovement::Move() {
    GameManager* gm = GameManager::Instance;
    if (!_isCanMove || !gm || !gm->isGamePlaying) {
        // Zeroed on every such step, since the rigidbody would otherwise keep the velocity of the
        // last Drive.
        if (_rb) _rb->SetVelocity(engine::Vec3(0.f));
        if (_audioController) _audioController->StopEngine();
        return;
    }
    if (_isSlinging) {
        Drifting();
        // Runs after Drifting because the steering is derived from the body's local rotation,
        // which that call has just changed.
        RotateWheels();
        if (_audioController) {
            _audioController->StopEngine();
            _audioController->PlayDrift();
        }
        ShowDriftMarks(_driftVisualSystem, true);
        // Comes after the orbit step, so the ray looks along the heading reached in this step.
        CheckDriftEnding();
        return;
    }
    // Drifting picks a side only while this is 0, so clearing it here lets the next drift choose
    // afresh.
    side = 0;
    MoveForward();
    if (_audioController) {
        _audioController->PlayEngine();
        _audioController->StopDrift();
    }
    WheelsRotateReset();
    WheelsRotatingInMove();
    // A pushed bot leaves early. PlayEngine has just restored the engine's volume, so it is muted
    // again, and the skipped ShowDriftMarks call leaves on the smoke and trail that PushByHook
    // started.
    if (_isPushed) {
        if (_audioController) _audioController->StopEngine();
        return;
    }
    ResetDriftRotate();
    ShowDriftMarks(_driftVisualSystem, false);
}

void BotMovement::MoveForward() {
    // A bot drives along its own heading, whatever the yaw of its body.
    if (_rb) Drive(*_rb, GetTransform().Forward(), _currentSpeed, _saveVelocity);
    // The heading is snapped only while there is a grapple point, and not after a push, where the
    // snap would undo the 45 degree turn. With dt = 0.02 the blend factor is 15 × 0.02 = 0.3 per
    // step.
    if (_grapplingBot && _grapplingBot->grapPoint && !_isPushed) {
        float dt = GetEngine().GetTime().DeltaTime();
        GetTransform().SetLocalRotation(
            engine::Slerpish(GetTransform().LocalRotation(), ResetingAngle(), 15.f * dt));
    }
}

engine::Quat BotMovement::ResetingAngle() const {
    return AxisHeading(GetTransform());
}

void BotMovement::Stopping() {
    float dt = GetEngine().GetTime().DeltaTime();
    ShowDriftMarks(_driftVisualSystem, _rb && Coast(*_rb, dt));
}

void BotMovement::Drifting() {
    if (!_grapplingBot || !_grapplingBot->grapPoint) return;
    const engine::Vec3 p = _grapplingBot->grapPoint->transform.Position();
    float dt = GetEngine().GetTime().DeltaTime();
    // The orbit moves the bot by rotation, not by the physics integration.
    if (_rb) HaltForDrift(*_rb, _saveVelocity);
    // Chosen on the first step of a drift and kept until Move is back on the straight, so the
    // direction of the orbit cannot flip midway.
    if (side == 0) side = GetSide();

    if (_car && _driftPoint)
        YawBodyIntoDrift(_car->transform, _driftPoint->transform.Position(), p, side, _currentSpeed, dt,
                         _rotationDriftMaxValue, kMinYawDistance);
    OrbitStep(GetTransform(), p, side);
}

int32_t BotMovement::GetSide() const {
    // The fallback is 1 because 0 stands for a side not chosen yet.
    if (!_grapplingBot || !_grapplingBot->grapPoint) return 1;
    return SideOf(GetTransform(), _grapplingBot->grapPoint->transform.Position());
}

// The drift goes on while the first foreign object on the ray is a wall, the player or a bot.
// Anything else ends it, including a ray that meets nothing and a missing physics system.
void BotMovement::CheckDriftEnding() {
    engine::PhysicsWorld* physics = GetEngine().FindSystem<engine::PhysicsWorld>();
    const engine::Vec3 dir = GetTransform().Forward();
    engine::Vec3 origin = _car ? _car->transform.Position() : GetTransform().Position();
    float length = _fieldOfView;
    engine::GameObject* hitObject = nullptr;
    // The bot's own colliders never count, not even those that do not contain the
    // ray's start (its crash sensor): look past them.
    for (int guard = 0; physics && guard < 8 && length > 0.f; ++guard) {
        engine::RaycastHit hit;
        if (!physics->Raycast(origin, dir, length, hit)) break;
        engine::GameObject* o = hit.object;
        // The collider's object and the reported object are tested separately; either one inside
        // the bot's hierarchy makes the hit its own.
        bool own = (hit.collider && IsDescendantOf(hit.collider->Object(), Object())) ||
                   (o && IsDescendantOf(*o, Object()));
        if (!own) {
            hitObject = o;
            break;
        }
        constexpr float kStep = 1e-3f;
        // Starting exactly on the surface could hit the same collider again. An own hit at 1.5 of
        // 40 units restarts the ray 0.001 past it with 38.499 left, so the total reach does not
        // grow.
        origin = hit.point + dir * kStep;
        length -= hit.distance + kStep;
    }
    if (hitObject &&
        (hitObject->CompareTag(Constants::Tags::WALL) || hitObject->CompareTag(Constants::Tags::PLAYER) ||
         hitObject->CompareTag(Constants::Tags::BOT)))
        return;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    // ResetHook acts only after its random delay, so the flag is also cleared here at once.
    _isSlinging = false;
}

void BotMovement::RotateWheels() {
    if (!_driftVisualSystem || !_driftVisualSystem->_carInfo || !_car) return;
    SteerFrontWheels(*_driftVisualSystem->_carInfo, _car->transform.LocalRotation(), _wheelsRotationSpeed);
}

void BotMovement::WheelsRotateReset() {
    if (!_driftVisualSystem || !_driftVisualSystem->_carInfo) return;
    // Only the steering goes: a bot's front wheels keep their spin.
    StraightenFrontWheels(*_driftVisualSystem->_carInfo, _wheelsRotationSpeed, /*keepSpin=*/true);
}

void BotMovement::WheelsRotatingInMove() {
    if (!_rb || !_driftVisualSystem || !_driftVisualSystem->_carInfo) return;
    SpinWheels(*_driftVisualSystem->_carInfo, _rb->Speed(), _rotationAngle);
}

void BotMovement::ResetDriftRotate() {
    if (!_car) return;
    // With dt = 0.02 this is 0.08, so the body is straightened gradually after a drift rather than
    // in one jump.
    float t = 4.f * GetEngine().GetTime().DeltaTime();
    StraightenBody(_car->transform, t, t);
}

void BotMovement::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& hook = other.Object();
    if (!hook.CompareTag(Constants::Tags::PLAYER_HOOK)) return;

    const engine::Vec3 f = GetTransform().Forward();
    const engine::Vec3 v = hook.transform.Position() - GetTransform().Position();
    // This is the y component of the cross product of heading and offset. With the heading (0, 0,
    // 1) and the hook 2 units towards -x, c is -2 and the push is +45 degrees, away from the hook.
    // A hook exactly in line gives 0 and pushes by -45.
    float c = f.z * v.x - f.x * v.z;
    PushByHook(c < 0.f ? 1 : -1);

    // Only a sideways throw still hangs below the player's car; a hook on its way to a
    // grapple point hangs below the shared pool and pushes without any of this.
    Grappling* grappling = hook.GetComponentInParent<Grappling>();
    if (!grappling) return;
    if (AudioController* audio = hook.GetComponentInParent<AudioController>()) audio->PlayHit();
    grappling->ResetHook();
    GameManager* gm = GameManager::Instance;
    // A hit made while the hint is up completes it: play resumes, and clearing the flag keeps
    // later hits from showing the congratulations again.
    if (gm && gm->isHintEnable) {
        EventManager::OnShowCongrats();
        gm->isGamePlaying = true;
        gm->isHintEnable = false;
    }
}

void BotMovement::PushByHook(int pushSide) {
    // A second hook has no effect. The flag also keeps BotGrapplingSystem from seeking and
    // throwing, so the hook released below is not thrown again.
    if (_isPushed) return;
    _isPushed = true;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    if (auto* box = Object().GetComponentInChildren<engine::BoxCollider>()) box->ClearMaterial();
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOnSmoke();
        _driftVisualSystem->TurnOnTrail();
    }
    float y = GetTransform().LocalEulerAngles().y;
    // From y = 90 a push of -1 ends at 45 after half a second. MoveForward drives along the root's
    // forward axis, so the path bends along with the turn.
    if (auto* tweens = GetEngine().FindSystem<engine::Tweens>())
        tweens->TurnLocalEuler(Object(), engine::Vec3(0.f, y + static_cast<float>(45 * pushSide), 0.f), 0.5f);
}

void BotMovement::Death() {
    // This is enough to halt the bot: the next Move zeroes the velocity and mutes the engine. The
    // hook is released separately because it may still be out.
    _isCanMove = false;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOffSmoke();
        _driftVisualSystem->TurnOnCrashEffects();
    }
}

}  // namespace game
