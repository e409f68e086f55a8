#include "content/scene/ChaseRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/car/CarMovement.h"
#include "game/core/GameManager.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPostTop = 6.3f;  // the ball on top of a post
constexpr float kYawStep = 3.f;
constexpr float kYawLimit = 48.f;
constexpr float kAheadSteps[] = {0.f, 8.f, 16.f, -6.f};
/// Seconds without a rise in speed after which the next rise is a new boost.
constexpr float kSteadyRun = 0.5f;

float Outside(float v, float lo, float hi) {
    return v < lo ? lo - v : (v > hi ? v - hi : 0.f);
}

/// How far a projected point lies outside a box of the screen (0 inside); a point behind
/// the lens counts as far outside.
float OutsideBox(const Vec3& p, Vec2 lo, Vec2 hi) {
    if (p.z <= 0.5f) return 4.f;
    return Outside(p.x, lo.x, hi.x) + Outside(p.y, lo.y, hi.y);
}

}  // namespace

void ChaseRig::OnStart() {
    if (engine::Transform* parent = GetTransform().Parent()) {
        _car = parent->Object().GetComponent<game::CarMovement>();
        _hook = parent->Object().GetComponent<game::Grappling>();
    }
    _ahead = lookAhead;
    _render = GetEngine().FindSystem<engine::RenderSystem>();
    if (_car) _lastSpeed = _car->_currentSpeed;  // the starting speed is no boost
    if (camera) camera->fieldOfView = fieldOfView;
}

int ChaseRig::NextPost() const {
    const int next = _swung + 1;
    return next < static_cast<int>(corners.size()) ? next : -1;
}

bool ChaseRig::Slinging() const {
    return _slinging;
}

void ChaseRig::TrackProgress() {
    _slinging = false;
    if (!_car || !_hook || !_car->_isSlinging || !_hook->grapPoint) return;
    // The post swung around is the listed one nearest the hook's point.
    const Vec3 at = _hook->grapPoint->GetTransform().Position();
    int best = -1;
    float bestDistance = 4.f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const float d = glm::length(corners[i].post - at);
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    if (best < 0) return;
    _swung = std::max(_swung, best);
    _slinging = best == _swung;
}

ChaseRig::Shot ChaseRig::ShotNow() const {
    Shot shot;
    const engine::Transform* parent = GetTransform().Parent();
    if (!camera || !parent) return shot;
    Vec2 screen{540.f, 960.f};
    if (auto* input = GetEngine().FindSystem<engine::Input>(); input && input->ScreenSize().y > 0.f)
        screen = input->ScreenSize();
    const engine::Transform& cam = camera->GetTransform();
    shot.valid = true;
    shot.car = parent->LocalToWorld();
    shot.lens = glm::translate(engine::Mat4(1.f), cam.LocalPosition()) * glm::mat4_cast(cam.LocalRotation());
    shot.projection = camera->ProjectionMatrix(screen.x / screen.y);
    return shot;
}

engine::Mat4 ChaseRig::ViewProjection(const Shot& shot, float yaw, float ahead) const {
    const engine::Mat4 rig = glm::translate(engine::Mat4(1.f), Vec3(0.f, height, ahead)) *
                             glm::mat4_cast(engine::FromEuler({pitch, yaw, 0.f}));
    return shot.projection * engine::Camera::ViewFrom(camera->LensWorld(shot.car * rig * shot.lens));
}

namespace {
Vec3 OnScreen(const engine::Mat4& viewProjection, const Vec3& world) {
    const engine::Vec4 clip = viewProjection * engine::Vec4(world, 1.f);
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // With a perspective projection, w is the depth in front of the lens.
    return {clip.x / w * 0.5f + 0.5f, 0.5f - clip.y / w * 0.5f, clip.w};
}
}  // namespace

Vec3 ChaseRig::Project(const Vec3& world, float yaw, float ahead) const {
    const Shot shot = ShotNow();
    if (!shot.valid) return Vec3(0.5f, 0.5f, -1.f);
    return OnScreen(ViewProjection(shot, yaw, ahead), world);
}

float ChaseRig::Miss(const Shot& shot, const Vec3& post, float yaw, float ahead) const {
    const engine::Mat4 vp = ViewProjection(shot, yaw, ahead);
    const Vec3 car = GetTransform().Parent()->Position();
    const Vec3 forward = GetTransform().Parent()->Forward();
    // A hint's box hangs in the upper part of the screen while the race waits on it.
    const game::GameManager* gm = game::GameManager::Instance;
    const Vec2 lo{postMin.x, gm && gm->isHintEnable ? std::max(postMin.y, belowHint) : postMin.y};
    float miss = OutsideBox(OnScreen(vp, post), lo, postMax) +
                 OutsideBox(OnScreen(vp, post + Vec3(0.f, kPostTop, 0.f)), lo, postMax);
    // The car counts double: losing it costs more than losing the post.
    miss += 2.f * (OutsideBox(OnScreen(vp, car + forward * 2.2f), carMin, carMax) +
                   OutsideBox(OnScreen(vp, car - forward * 2.2f), carMin, carMax));
    return miss;
}

/// The framing with the least turn, then the least reach, that shows both the car and the
/// next post: the smallest turns are tried first, on the side the aim already leans to so
/// it does not flicker, and the first that fits is taken. When none fits, the one that
/// misses least.
void ChaseRig::Aim(float& yaw, float& ahead) const {
    yaw = 0.f;
    ahead = lookAhead;
    const int next = NextPost();
    const engine::Transform* parent = GetTransform().Parent();
    const game::GameManager* gm = game::GameManager::Instance;
    if (next < 0 || !parent || (gm && gm->isGameFinished) || (_car && _car->_isDestroyed)) return;
    const Vec3 post = corners[static_cast<size_t>(next)].post;
    if (glm::length(post - parent->Position()) > horizon) return;
    const Shot shot = ShotNow();
    if (!shot.valid) return;
    const float lean = _yaw >= 0.f ? 1.f : -1.f;
    float least = 1e30f;
    for (float reach : kAheadSteps)
        for (float turn = 0.f; turn <= kYawLimit + 1e-3f; turn += kYawStep)
            for (float side : {lean, -lean}) {
                if (turn == 0.f && side != lean) continue;
                const float miss = Miss(shot, post, side * turn, lookAhead + reach);
                if (miss < least) least = miss, yaw = side * turn, ahead = lookAhead + reach;
                if (miss <= 0.f) return;
            }
}

void ChaseRig::Shake(float dt, Vec3& offset, float& roll) {
    const bool destroyed = _car && _car->_isDestroyed;
    if (destroyed && !_wasDestroyed) _shakeLeft = shakeTime;
    _wasDestroyed = destroyed;
    offset = Vec3(0.f);
    roll = 0.f;
    if (_shakeLeft <= 0.f) return;
    _shakeLeft = std::max(0.f, _shakeLeft - dt);
    _shakeClock += dt;
    // A fixed blend of fast sines: the same every time, and no draw on the game's random numbers.
    const float k = shakeSize * (_shakeLeft / shakeTime);
    const float t = _shakeClock;
    offset = Vec3(std::sin(t * 71.f) + 0.5f * std::sin(t * 113.f), std::sin(t * 89.f + 1.3f), 0.f) * k;
    roll = 2.5f * k * std::sin(t * 97.f + 0.7f);
}

float ChaseRig::Kick(float dt) {
    if (!_car) return 0.f;
    // A boost raises the speed in steps; the first rise after a steady run starts it.
    const float speed = _car->_currentSpeed;
    _sinceRise += dt;
    if (speed > _lastSpeed + 0.01f) {
        if (_sinceRise > kSteadyRun && !_car->_isDestroyed) _kickLeft = fovKickTime;
        _sinceRise = 0.f;
    }
    _lastSpeed = speed;
    if (_kickLeft <= 0.f) return 0.f;
    _kickLeft = std::max(0.f, _kickLeft - dt);
    const float phase = 1.f - _kickLeft / fovKickTime;  // 0 at the start, 1 at the end
    // Up fast, back slowly.
    return fovKick * (phase < 0.15f ? phase / 0.15f : (1.f - phase) / 0.85f);
}

void ChaseRig::OnLateUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    TrackProgress();
    float yaw = 0.f, ahead = lookAhead;
    // The framing is worked out for the eye alone (a headless run rests the aim): nothing
    // the race does reads it, and its search is the dearest part of a frame.
    if (!_render || !_render->Unseen()) Aim(yaw, ahead);
    const float k = _aimed ? 1.f - std::exp(-followRate * dt) : 1.f;
    _aimed = true;
    _yaw += (yaw - _yaw) * k;
    _ahead += (ahead - _ahead) * k;
    Vec3 offset;
    float roll = 0.f;
    Shake(dt, offset, roll);
    GetTransform().SetLocalPosition(Vec3(0.f, height, _ahead) + offset);
    GetTransform().SetLocalEulerAngles({pitch, _yaw, roll});
    if (camera) camera->fieldOfView = fieldOfView + Kick(dt);
}

}  // namespace content
