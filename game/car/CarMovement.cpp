/*
 * Runs the player's car from the physics step, where each step ends in one of four states: halted,
 * swinging around the grapple point, driving forward, or coasting after the finish. Velocity
 * drives the car forward, while a swing zeroes it and turns the transform directly. _saveVelocity
 * links the two: a swing or a hint pause sets it, and the next forward step spends it. Collision
 * callbacks only record the bot being touched, and CheckBotCollision decides later whether that
 * contact wrecks the car. Drift rewards arrive as events and change _currentSpeed or the bonus
 * points, partly through routines that outlast the step.
 */
#include "game/car/CarMovement.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioController.h"
#include "game/audio/SoundManager.h"
#include "game/bots/BotMovement.h"
#include "game/core/CarInfo.h"
#include "game/core/CarKinematics.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/effects/DriftVisualSystem.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"
// Both ways: the player car's trigger callback counts the track's waypoints and arms its
// active walls, and the track's hints watch the car swing.
#include "game/track/ActiveWall.h"
#include "game/track/Waypoint.h"

namespace game {

using engine::Quat;
using engine::Vec3;

void CarMovement::OnCreate() {
    SubscribeEvents();
}

void CarMovement::OnDestroy() {
    UnsubscribeEvents();
}

void CarMovement::OnStart() {
    _camera = engine::Camera::Main(GetEngine());
    if (SoundManager::Instance) SoundManager::Instance->ToggleBackMusic();
    _isCanMove = true;
    _isDrifting = false;
    _isDestroyed = false;
    _isSlinging = false;
    _currentSpeed = _startSpeed;
    _grappling = Object().GetComponent<Grappling>();
    _audioController = Object().GetComponent<AudioController>();
    _driftVisualSystem = Object().GetComponent<DriftVisualSystem>();
    _rb = Object().GetComponent<engine::Rigidbody>();
}

float CarMovement::Speed() const {
    return _rb ? _rb->Speed() : 0.f;
}

void CarMovement::OnFixedUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Checked before Move on purpose: a wreck clears isGamePlaying and _isCanMove, so Move takes
    // its halted branch within the same step.
    CheckBotCollision();
    if (!gm->isGameFinished) {
        Move();
    } else {
        if (_audioController) _audioController->StopEngine();
        Stopping();
    }
}

// Chooses between halted, swinging and forward. It uses the game manager unchecked, because
// OnFixedUpdate has already returned if there is none.
void CarMovement::Move() {
    GameManager* gm = GameManager::Instance;
    if (!_isCanMove || !gm->isGamePlaying) {
        // The speed at the moment a hint pauses the race is noted once, so the first step
        // after the pause gives the car its full speed back.
        if (gm->isHintEnable && _saveVelocity == 0.f) _saveVelocity = Speed();
        // Must follow the note above: from the next step on, the speed reads zero. This branch
        // leaves side alone, so a swing paused halfway resumes in the same direction.
        if (_rb) _rb->SetVelocity(Vec3(0.f));
        if (_audioController) {
            _audioController->ForceStopDrift();
            _audioController->StopEngine();
        }
    } else if (_isSlinging) {
        RotateCameraToGraple(true);
        RotateWheels();
        Drifting();
        if (_audioController) {
            _audioController->StopEngine();
            _audioController->PlayDrift();
        }
        ShowDriftMarks(_driftVisualSystem.Get(), true);
    } else {
        RotateCameraToGraple(false);
        // Zero means no side chosen yet, which makes the next swing pick its side afresh.
        side = 0;
        _isDrifting = false;
        MoveForward();
        ResetDriftRotate();
        // Straightening has to come before the spin. The default fraction of 3 clamps to 1 and
        // takes the front wheels all the way to the identity, so in the reverse order their spin
        // would be wiped out.
        WheelsRotateReset();
        WheelsRotatingInMove();
        if (_audioController) {
            _audioController->PlayEngine();
            _audioController->StopDrift();
        }
        ShowDriftMarks(_driftVisualSystem.Get(), false);
    }
}

// The sum of two unit vectors points halfway between them, so a body still yawed 40° from the
// heading after a drift drives the car 20° off it, and the path straightens as the body does.
Vec3 CarMovement::DriveDirection() const {
    Vec3 forward = GetTransform().Forward();
    Vec3 body = _car ? _car->transform.Forward() : forward;
    Vec3 d = engine::SafeNormalize(body + forward);
    // A body turned exactly backwards would cancel the heading out; drive on the heading then.
    return d == Vec3(0.f) ? forward : d;
}

void CarMovement::MoveForward() {
    const float dt = GetEngine().GetTime().DeltaTime();
    Vec3 d = DriveDirection();
    if (_rb) Drive(*_rb, d, _currentSpeed, _saveVelocity);
    // Only while a grapple point is set does the heading ease toward the nearest quarter turn, by
    // 8% of the way per 0.02 s step.
    if (_grappling && _grappling->grapPoint) {
        engine::Transform& t = GetTransform();
        t.SetLocalRotation(engine::Slerpish(t.LocalRotation(), ResetingAngle(), 4.f * dt));
    }
}

Quat CarMovement::ResetingAngle() const {
    return AxisHeading(GetTransform());
}

// At speed 18 and a 0.02 s step the rotation closes by 0.072 and the position by 0.08. The
// position share does not depend on speed, so a standing car still recentres its body without
// turning it.
void CarMovement::ResetDriftRotate() {
    if (!_car) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    // The faster the car, the sooner the body comes straight after a drift.
    StraightenBody(_car->transform, Speed() * 0.2f * dt, 4.f * dt);
}

void CarMovement::Stopping() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (!_rb) return;
    // Coast returns true while the car rolls, so the marks go off on the step that stops it.
    ShowDriftMarks(_driftVisualSystem.Get(), Coast(*_rb, dt));
}

namespace {
// Prefers the reference the effects already hold and searches the children only without it. The
// result may be null, and the callers test for that.
CarInfo* InfoOf(const DriftVisualSystem* dvs, const engine::GameObject& car) {
    if (dvs && dvs->_carInfo) return dvs->_carInfo.Get();
    return car.GetComponentInChildren<CarInfo>();
}
}  // namespace

void CarMovement::WheelsRotatingInMove() {
    if (CarInfo* info = InfoOf(_driftVisualSystem.Get(), Object()))
        SpinWheels(*info, Speed(), _rotationAngle);
}

void CarMovement::WheelsRotateReset() {
    // The player's front wheels come fully straight, their spin included.
    if (CarInfo* info = InfoOf(_driftVisualSystem.Get(), Object()))
        StraightenFrontWheels(*info, _wheelsRotationSpeed, /*keepSpin=*/false);
}

void CarMovement::RotateWheels() {
    CarInfo* info = InfoOf(_driftVisualSystem.Get(), Object());
    // The steering target is derived from the body's rotation, so without a body model the wheels
    // are left as they are.
    if (info && _car) SteerFrontWheels(*info, _car->transform.LocalRotation(), _wheelsRotationSpeed);
}

void CarMovement::RotateCameraToGraple(bool isDrifting) {
    if (!_camera) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    engine::Transform& cam = _camera->Object().transform;
    if (isDrifting) {
        float a = _car ? _car->transform.LocalEulerAngles().y : 0.f;
        // Brings the yaw into -180 to 180 before halving, so that a body at 340° counts as -20°
        // and the camera aims for -10° rather than 170°.
        if (a > 180.f) a -= 360.f;
        // At a 0.02 s step this reaches 1, so the camera takes half the body's yaw and loses its
        // roll in a single step. Shorter steps ease it in.
        float k = engine::Clamp01(50.f * dt);
        Vec3 e = cam.LocalEulerAngles();
        cam.SetLocalEulerAngles(Vec3(e.x, e.y + (0.5f * a - e.y) * k, e.z - e.z * k));
    } else {
        Quat q = cam.LocalRotation();
        // The target keeps only the x component, so the camera's yaw and roll fade out while its
        // tilt stays.
        cam.SetLocalRotation(engine::Slerpish(q, engine::MakeQuat(q.x, 0.f, 0.f, 1.f), 3.f * dt));
    }
}

int32_t CarMovement::GetSide() const {
    // Without a grapple point the answer is still non-zero, because Drifting reads 0 as not
    // chosen.
    if (!_grappling || !_grappling->grapPoint) return 1;
    return SideOf(GetTransform(), _grappling->grapPoint->GetTransform().Position());
}

// One swing step. The halt comes first, so the physics velocity does not pull the car off the arc
// that OrbitStep sets through the transform. _currentSpeed affects only the body's yaw here, not
// the pace of the orbit.
void CarMovement::Drifting() {
    const float dt = GetEngine().GetTime().DeltaTime();
    _isDrifting = true;
    if (_rb) HaltForDrift(*_rb, _saveVelocity);
    // Chosen once and held until the car drives forward again, so the turn cannot reverse in the
    // middle of a swing.
    if (side == 0) side = GetSide();
    if (!_grappling || !_grappling->grapPoint) return;
    Vec3 point = _grappling->grapPoint->GetTransform().Position();

    if (_car && _driftPoint)
        YawBodyIntoDrift(_car->transform, _driftPoint->transform.Position(), point, side, _currentSpeed, dt,
                         _rotationDriftMaxValue, /*minDistance=*/0.f);
    OrbitStep(GetTransform(), point, side);
}

// --- collisions and crash --------------------------------------------------

void CarMovement::OnCollisionEnter(engine::Collider& other) {
    GameManager* gm = GameManager::Instance;
    engine::GameObject& hit = other.HitObject();
    if ((hit.CompareTag(Constants::Tags::WALL) || hit.CompareTag(Constants::Tags::BOT)) && gm &&
        gm->isVibro) {
        if (auto* platform = GetEngine().FindSystem<engine::Platform>()) platform->Vibrate();
    }
    // The vibration goes by HitObject, but the bot contact goes by Object. OnCollisionExit tests
    // Object too, and the two must agree or the contact would not be cleared.
    engine::GameObject& own = other.Object();
    if (own.CompareTag(Constants::Tags::BOT)) {
        _botCollisionTime = GetEngine().GetClock().Now();
        _bot = own.GetComponent<BotMovement>();
    }
}

void CarMovement::OnCollisionExit(engine::Collider& other) {
    if (other.Object().CompareTag(Constants::Tags::BOT)) _bot.Reset();
}

void CarMovement::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.Object();
    if (obj.CompareTag(Constants::Tags::WAYPOINT)) {
        Waypoint* waypoint = obj.GetComponent<Waypoint>();
        // The flag makes a waypoint count once, however often the car crosses its trigger.
        if (waypoint && !waypoint->isReached) {
            EventManager::OnIncrementWaypointIndex();
            waypoint->isReached = true;
        }
    }
    // Tested whatever the tag, and the routine is started on the wall rather than on the car.
    if (ActiveWall* wall = obj.GetComponent<ActiveWall>()) wall->StartRoutine(wall->TurnOnWall());
}

void CarMovement::CheckBotCollision() {
    BotMovement* bot = _bot.Get();
    // A wreck kills once: a car already in pieces, still resting against the wreck, must not
    // explode and raise the lose dialog again every step.
    if (!bot || _isDestroyed) return;
    // The contact has to last more than a second: one that began at 12.0 is considered only after
    // 13.0. Leaving the bot resets _bot and so ends the wait.
    if (!(GetEngine().GetClock().Now() > _botCollisionTime + 1.0)) return;
    // A swing holds the velocity at zero, so without the _isDrifting test a swinging car would
    // pass for one stuck against the bot.
    if (Speed() <= 3.f && !bot->GetLifeState() && !_isDrifting) {
        if (_audioController) _audioController->PlayExplode();
        Explode();
        EventManager::OnShowLoseDialog();
    }
}

void CarMovement::Explode() {
    // Explode is public and can be called again, and a second run would add another set of rigid
    // bodies and colliders to the same parts.
    if (_isDestroyed) return;
    if (GameManager::Instance) GameManager::Instance->isGamePlaying = false;
    _isCanMove = false;
    if (_grappling) _grappling->ResetHook();
    if (_driftVisualSystem) {
        _driftVisualSystem->TurnOffSmoke();
        _driftVisualSystem->TurnOnCrashEffects();
    }
    Destruction();
    _isDestroyed = true;
}

// Gives the body and each wheel that is set its own rigid body and a convex collider. The body's
// rigid body goes on the renderer's object, its collider on the object that holds CarInfo. Without
// a CarInfo nothing breaks apart.
void CarMovement::Destruction() {
    CarInfo* info = InfoOf(_driftVisualSystem.Get(), Object());
    if (!info) return;
    auto addConvex = [](engine::GameObject& o) { o.AddComponent<engine::MeshCollider>().convex = true; };
    if (info->car) info->car->Object().AddComponent<engine::Rigidbody>();
    addConvex(info->Object());
    for (auto* wheel :
         {&info->wheelBackLeft, &info->wheelBackRight, &info->wheelFrontLeft, &info->wheelFrontRight}) {
        if (!*wheel) continue;
        (*wheel)->AddComponent<engine::Rigidbody>();
        addConvex(**wheel);
    }
}

// --- drift rewards -----------------------------------------------------------

void CarMovement::SubscribeEvents() {
    // Each handler is bound to this object, so every Add needs a Remove in UnsubscribeEvents with
    // the same method. One left behind would be called on a destroyed component.
    EventManager::AddEarnDriftPoints(engine::Delegate::Bind<&CarMovement::OnEarnPoints>(this));
    EventManager::AddGainSpeed(engine::Delegate::Bind<&CarMovement::OnSpeedGain>(this));
    EventManager::AddUngainSpeed(engine::Delegate::Bind<&CarMovement::SpeedUngain>(this));
}

void CarMovement::UnsubscribeEvents() {
    EventManager::RemoveEarnDriftPoints(engine::Delegate::Bind<&CarMovement::OnEarnPoints>(this));
    EventManager::RemoveGainSpeed(engine::Delegate::Bind<&CarMovement::OnSpeedGain>(this));
    EventManager::RemoveUngainSpeed(engine::Delegate::Bind<&CarMovement::SpeedUngain>(this));
}

void CarMovement::OnEarnPoints() {
    StartRoutine(EarnPoints());
}

void CarMovement::OnSpeedGain() {
    StartRoutine(SpeedGain());
}

void CarMovement::SpeedUngain() {
    // Takes the whole penalty at once, but not below the minimum: with the defaults 20 falls to
    // 17, and 18 also ends at 17 rather than 15.
    _currentSpeed = std::max(_minSpeed, _currentSpeed - _speedGainer);
}

engine::Routine CarMovement::EarnPoints() {
    if (GameManager::Instance) GameManager::Instance->bonusPoints = 0;
    // The sling is tested before each wait, not after it, so letting go during a wait still earns
    // that interval's 5 points. Three waits bank 15 coins.
    while (_isSlinging) {
        co_await engine::Wait(Constants::IngameValues::BONUS_TIMER);
        if (GameManager::Instance) GameManager::Instance->bonusPoints += 5;
        EventManager::OnUpdateDriftPointsUI();
    }
    if (GameManager* gm = GameManager::Instance) gm->earnedCoins += gm->bonusPoints;
    EventManager::OnDisableDriftPointsUI();
}

engine::Routine CarMovement::SpeedGain() {
    // The defaults allow 30 steps of 0.1, a gain of 3 over about three seconds. From 18 the cap of
    // 20 ends it after about 20 steps. _currentSpeed is read afresh each time, so a penalty in
    // between is kept.
    for (int i = 0; _speedGainer / _speedGainTime > static_cast<float>(i); ++i) {
        float boosted = _currentSpeed + _speedGainTime;
        if (boosted > _maxSpeed) {
            _currentSpeed = _maxSpeed;
            co_return;
        }
        _currentSpeed = boosted;
        co_await engine::Wait(_speedGainTime);
    }
}

}  // namespace game
