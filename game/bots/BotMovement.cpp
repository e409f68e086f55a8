#include "game/bots/BotMovement.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotGrapplingSystem.h"
#include "game/car/CarInfo.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/effects/DriftVisualSystem.h"
#include "game/grappling/Grappling.h"

namespace game {

namespace {
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr float kOrbitDegreesPerStep = 1.7f;
// A heading set to 45° reads back a few millionths of a degree off; it still counts as
// exactly halfway and goes down.
constexpr float kHalfwaySlack = 1e-3f;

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
        if (_rb) _rb->SetVelocity(engine::Vec3(0.f));
        if (_audioController) _audioController->StopEngine();
        return;
    }
    if (_isSlinging) {
        Drifting();
        RotateWheels();
        if (_audioController) {
            _audioController->StopEngine();
            _audioController->PlayDrift();
        }
        if (_driftVisualSystem) {
            _driftVisualSystem->TurnOnSmoke();
            _driftVisualSystem->TurnOnTrail();
        }
        CheckDriftEnding();
        return;
    }
    side = 0;
    MoveForward();
    if (_audioController) {
        _audioController->PlayEngine();
        _audioController->StopDrift();
    }
    WheelsRotateReset();
    WheelsRotatingInMove();
    if (_isPushed) {
        if (_audioController) _audioController->StopEngine();
        return;
    }
    ResetDriftRotate();
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOffSmoke();
        _driftVisualSystem->TurnOffTrail();
    }
}

void BotMovement::MoveForward() {
    const engine::Vec3 f = GetTransform().Forward();
    if (_rb) {
        if (_saveVelocity != 0.f) {
            _rb->SetVelocity(f * _currentSpeed);
            _saveVelocity = 0.f;
        }
        _rb->AddForce(f * _currentSpeed);
        engine::Vec3 v = _rb->Velocity();
        if (glm::length(v) > _currentSpeed) _rb->SetVelocity(engine::SafeNormalize(v) * _currentSpeed);
    }
    if (_grapplingBot && _grapplingBot->grapPoint && !_isPushed) {
        float dt = GetEngine().GetTime().DeltaTime();
        GetTransform().SetLocalRotation(
            engine::Slerpish(GetTransform().LocalRotation(), ResetingAngle(), 15.f * dt));
    }
}

engine::Quat BotMovement::ResetingAngle() const {
    float a = GetTransform().EulerAngles().y;
    float r = std::fmod(a, 90.f);
    if (r != 0.f) a = (r <= 45.f + kHalfwaySlack) ? a - r : a + (90.f - r);
    engine::Vec3 local = GetTransform().LocalEulerAngles();
    return engine::FromEuler(engine::Vec3(local.x, a, local.z));
}

void BotMovement::Stopping() {
    float dt = GetEngine().GetTime().DeltaTime();
    if (_rb) {
        engine::Vec3 v = engine::Lerp(_rb->Velocity(), engine::Vec3(0.f), 2.f * dt);
        _rb->SetVelocity(v);
        if (glm::length(v) >= 2.f) {
            if (_driftVisualSystem) {
                _driftVisualSystem->TurnOnSmoke();
                _driftVisualSystem->TurnOnTrail();
            }
            return;
        }
        _rb->SetVelocity(engine::Vec3(0.f));
    }
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOffSmoke();
        _driftVisualSystem->TurnOffTrail();
    }
}

void BotMovement::Drifting() {
    if (!_grapplingBot || !_grapplingBot->grapPoint) return;
    const engine::Vec3 p = _grapplingBot->grapPoint->transform.Position();
    float dt = GetEngine().GetTime().DeltaTime();
    if (_rb) {
        float speed = glm::length(_rb->Velocity());
        if (speed > 1.f) _saveVelocity = speed;
        // The orbit moves the bot by rotation, not by the physics integration.
        _rb->SetVelocity(engine::Vec3(0.f));
    }
    if (side == 0) side = GetSide();

    if (_car && _driftPoint) {
        float y = _car->transform.LocalRotation().y;
        float d = glm::distance(_car->transform.Position(), p);
        if (y > -_rotationDriftMaxValue && y < _rotationDriftMaxValue && d > 1e-4f) {
            float degrees = static_cast<float>(side) * 4.f * dt * _currentSpeed / (d / 15.f);
            _car->transform.RotateAround(_driftPoint->transform.Position(), engine::kUp, degrees);
        }
    }
    GetTransform().RotateAround(p, engine::kUp, static_cast<float>(side) * kOrbitDegreesPerStep);
}

int32_t BotMovement::GetSide() const {
    if (!_grapplingBot || !_grapplingBot->grapPoint) return 1;
    engine::Vec3 offset = _grapplingBot->grapPoint->transform.Position() - GetTransform().Position();
    return glm::dot(offset, GetTransform().Right()) < 0.f ? -1 : 1;
}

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
        bool own = (hit.collider && IsDescendantOf(hit.collider->Object(), Object())) ||
                   (o && IsDescendantOf(*o, Object()));
        if (!own) {
            hitObject = o;
            break;
        }
        constexpr float kStep = 1e-3f;
        origin = hit.point + dir * kStep;
        length -= hit.distance + kStep;
    }
    if (hitObject &&
        (hitObject->CompareTag(Constants::Tags::WALL) || hitObject->CompareTag(Constants::Tags::PLAYER) ||
         hitObject->CompareTag(Constants::Tags::BOT)))
        return;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    _isSlinging = false;
}

void BotMovement::RotateWheels() {
    if (!_driftVisualSystem || !_driftVisualSystem->_carInfo || !_car) return;
    CarInfo& info = *_driftVisualSystem->_carInfo;
    engine::Quat q = _car->transform.LocalRotation();
    engine::Quat target = engine::MakeQuat(q.x, -0.5f * q.y, q.z, q.w);
    for (engine::GameObject* wheel : {info.wheelFrontLeft.Get(), info.wheelFrontRight.Get()}) {
        if (!wheel) continue;
        wheel->transform.SetLocalRotation(
            engine::Slerpish(wheel->transform.LocalRotation(), target, _wheelsRotationSpeed));
    }
}

void BotMovement::WheelsRotateReset() {
    if (!_driftVisualSystem || !_driftVisualSystem->_carInfo) return;
    CarInfo& info = *_driftVisualSystem->_carInfo;
    for (engine::GameObject* wheel : {info.wheelFrontLeft.Get(), info.wheelFrontRight.Get()}) {
        if (!wheel) continue;
        engine::Quat q = wheel->transform.LocalRotation();
        engine::Quat target = engine::MakeQuat(q.x, 0.f, q.z, q.w);
        wheel->transform.SetLocalRotation(engine::Slerpish(q, target, _wheelsRotationSpeed));
    }
}

void BotMovement::WheelsRotatingInMove() {
    if (!_rb || glm::length(_rb->Velocity()) <= 0.5f) return;
    if (!_driftVisualSystem || !_driftVisualSystem->_carInfo) return;
    CarInfo& info = *_driftVisualSystem->_carInfo;
    for (engine::GameObject* wheel : {info.wheelBackLeft.Get(), info.wheelBackRight.Get(),
                                      info.wheelFrontLeft.Get(), info.wheelFrontRight.Get()}) {
        if (!wheel) continue;
        wheel->transform.RotateWorld(wheel->transform.Right(), _rotationAngle * kRadToDeg);
    }
}

void BotMovement::ResetDriftRotate() {
    if (!_car) return;
    float t = 4.f * GetEngine().GetTime().DeltaTime();
    engine::Transform& body = _car->transform;
    body.SetLocalRotation(engine::Slerpish(body.LocalRotation(), engine::Identity(), t));
    engine::Vec3 lp = body.LocalPosition();
    body.SetLocalPosition(engine::Lerp(lp, engine::Vec3(0.f, lp.y, 0.f), t));
}

void BotMovement::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& hook = other.Object();
    if (!hook.CompareTag(Constants::Tags::PLAYER_HOOK)) return;

    const engine::Vec3 f = GetTransform().Forward();
    const engine::Vec3 v = hook.transform.Position() - GetTransform().Position();
    float c = f.z * v.x - f.x * v.z;
    PushByHook(c < 0.f ? 1 : -1);

    // Only a sideways throw still hangs below the player's car; a hook on its way to a
    // grapple point hangs below the shared pool and pushes without any of this.
    Grappling* grappling = hook.GetComponentInParent<Grappling>();
    if (!grappling) return;
    if (AudioController* audio = hook.GetComponentInParent<AudioController>()) audio->PlayHit();
    grappling->ResetHook();
    GameManager* gm = GameManager::Instance;
    if (gm && gm->isHintEnable) {
        EventManager::OnShowCongrats();
        gm->isGamePlaying = true;
        gm->isHintEnable = false;
    }
}

void BotMovement::PushByHook(int pushSide) {
    if (_isPushed) return;
    _isPushed = true;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    if (auto* box = Object().GetComponentInChildren<engine::BoxCollider>()) box->ClearMaterial();
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOnSmoke();
        _driftVisualSystem->TurnOnTrail();
    }
    float y = GetTransform().LocalEulerAngles().y;
    if (auto* tweens = GetEngine().FindSystem<engine::Tweens>())
        tweens->TurnLocalEuler(Object(), engine::Vec3(0.f, y + static_cast<float>(45 * pushSide), 0.f), 0.5f);
}

void BotMovement::Death() {
    _isCanMove = false;
    if (_grapplingBot) StartRoutine(_grapplingBot->ResetHook());
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOffSmoke();
        _driftVisualSystem->TurnOnCrashEffects();
    }
}

}  // namespace game
