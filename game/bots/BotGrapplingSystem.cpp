/*
 * Runs a bot's hook as a cycle: pick a target, throw, wait for the landing, watch for the moment
 * the bot passes the target, then take the hook back. While the game plays, CheckTarget acts on
 * the grapPoint found by an earlier frame, and CheckClosestGrapple then refreshes it. Three flags
 * carry the state: _isDrawLine from throw to reset, _isGrapped from landing to reset, and
 * _isCanShot, which is false during the pause after a reset. Once the target is passed,
 * _isSlinging is set on BotMovement, which does the orbiting and starts ResetHook to release the
 * hook.
 */
#include "game/bots/BotGrapplingSystem.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/bots/BotMovement.h"
#include "game/bots/GrapPointIndex.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// Angles are compared in double precision with a hair of slack, so a target placed
// exactly on the edge of the throwing cone is not lost to float rounding.
constexpr double kAngleSlackDegrees = 1e-4;

// The cosine is clamped to -1..1 because rounding can push it just past 1 for parallel vectors;
// acos would then give NaN and the cone test would fail. A vector of near-zero length gives 0, so
// a target at the bot's own position counts as straight ahead.
double AngleDegrees(const engine::Vec3& a, const engine::Vec3& b) {
    double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    double la = std::sqrt(ax * ax + ay * ay + az * az), lb = std::sqrt(bx * bx + by * by + bz * bz);
    if (la < 1e-12 || lb < 1e-12) return 0.0;
    double c = (ax * bx + ay * by + az * bz) / (la * lb);
    c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
    return engine::Degrees(std::acos(c));
}
}  // namespace

void BotGrapplingSystem::OnStart() {
    // Looked up before GetAllGrapPoints runs, because the shared index is kept on this object.
    _hookPool = GetEngine().FindWithTag(Constants::Tags::HOOK_POOL);
    _isGrapped = false;
    _isDrawLine = false;
    _isCanShot = true;
    _botMovement = Object().GetComponent<BotMovement>();
    InitHooks();
    GetAllGrapPoints();
}

void BotGrapplingSystem::InitHooks() {
    if (_hookTemplate) {
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& hook = GetEngine().Instantiate(_hookTemplate);
            _hooks.emplace_back(&hook);
            if (_hookParent) hook.transform.SetParent(&_hookParent->transform, true);
            hook.SetActive(false);
        }
    }
    // The reset that ends a throw also prepares the first one: it moves the hooks to their markers
    // and empties the rope line.
    StartRoutine(ResetHook());
}

void BotGrapplingSystem::GetAllGrapPoints() {
    _grapPoints.clear();
    for (engine::GameObject* p : GetEngine().FindAllWithTag(Constants::Tags::GRAP_POINT))
        _grapPoints.emplace_back(p);
    // The bots of a scene share one index when they know the same points.
    GrapPointIndexHolder* holder = nullptr;
    if (engine::GameObject* pool = _hookPool.Get()) {
        holder = pool->GetComponent<GrapPointIndexHolder>();
        if (!holder) holder = &pool->AddComponent<GrapPointIndexHolder>();
    }
    // An index is reused only when it was built from an equal list of points. A bot with a
    // different list builds its own and leaves the holder's alone, so the others keep theirs;
    // without a pool nothing is shared.
    if (holder && holder->index && holder->index->Points() == _grapPoints) {
        UseGrapIndex(holder->index);
    } else {
        UseGrapIndex(std::make_shared<GrapPointIndex>(_grapPoints, _distanceForGrapPoint));
        if (holder && !holder->index) holder->index = _grapIndex;
    }
}

// Size and data pointer serve as a cheap fingerprint of the list, so the check in
// CheckClosestGrapple need not compare every point on each frame. Call this once _grapPoints has
// its new content.
void BotGrapplingSystem::UseGrapIndex(std::shared_ptr<GrapPointIndex> index) {
    _grapIndex = std::move(index);
    _indexedSize = _grapPoints.size();
    _indexedData = _grapPoints.data();
}

void BotGrapplingSystem::OnUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->isGamePlaying) return;
    if (_botMovement && _botMovement->_isPushed) return;
    CheckTarget();
    CheckClosestGrapple();
}

void BotGrapplingSystem::OnLateUpdate() {
    // Drawn in the late update so that the rope starts from where this frame's updates have left
    // the bot.
    DrawRope();
}

void BotGrapplingSystem::CheckClosestGrapple() {
    // BotMovement orbits grapPoint while the hook holds, so switching to a nearer point here would
    // shift the centre of the turn.
    if (_isGrapped) return;
    // A list grown, shrunk or replaced since the index was made gets an index of its own.
    if (!_grapIndex || _grapPoints.size() != _indexedSize || _grapPoints.data() != _indexedData)
        UseGrapIndex(_grapIndex && _grapIndex->Points() == _grapPoints
                         ? _grapIndex
                         : std::make_shared<GrapPointIndex>(_grapPoints, _distanceForGrapPoint));
    grapPoint = _grapIndex->Nearest(GetTransform().Position(), _distanceForGrapPoint,
                                    GetEngine().GetTime().FrameCount());
}

void BotGrapplingSystem::CheckTarget() {
    engine::GameObject* target = grapPoint.Get();
    if (!target) return;
    const engine::Vec3 pos = GetTransform().Position();
    const engine::Vec3 p = target->transform.Position();
    double a = AngleDegrees(GetTransform().Forward(), p - pos);
    // With the limit at 80, angles up to 80.0001 pass. _isDrawLine blocks a second throw until
    // ResetHook clears it.
    if (!_isDrawLine && a <= static_cast<double>(_maxHookAngle) + kAngleSlackDegrees && _isCanShot)
        StartHooking();

    if (_isGrapped) {
        // _lastPosition holds the closest position since the landing, because it is updated only
        // while the distance does not grow. With distances of 9, 8, 7.5 and 7.6, the first three
        // are stored and the fourth starts the slinging.
        float dLast = glm::distance(_lastPosition, p);
        float dNow = glm::distance(pos, p);
        if (dLast < dNow)
            StartSlinging();
        else
            _lastPosition = pos;
    }
}

void BotGrapplingSystem::StartHooking() {
    engine::GameObject* target = grapPoint.Get();
    // Both hooks must exist although one is thrown: the right one gives the ray its origin, and
    // either may be chosen below.
    if (!target || _hooks.size() != 2 || !_hooks[0] || !_hooks[1]) return;
    const engine::Vec3 p = target->transform.Position();

    // Aimed from the right hook whichever side is thrown. A ray that meets nothing
    // sends the hook to the target itself, never to the world origin.
    const engine::Vec3 origin = _hooks[1]->transform.Position();
    targetPos = p;
    if (auto* physics = GetEngine().FindSystem<engine::PhysicsWorld>()) {
        engine::RaycastHit hit;
        if (physics->Raycast(origin, engine::SafeNormalize(p - origin), static_cast<float>(_maxRayDistance),
                             Constants::LayerMasks::GRAPLE_POINT, hit))
            targetPos = hit.point;
    }

    // Projection on the bot's right axis: a point 3 units to the left gives -3 and throws hook 0,
    // while a point dead ahead gives 0 and throws hook 1.
    float s = glm::dot(p - GetTransform().Position(), GetTransform().Right());
    engine::GameObject& hook = *(s < 0.f ? _hooks[0] : _hooks[1]);
    hook.SetActive(true);
    // Moved out of the bot's hierarchy before the flight starts, so that the bot's own motion does
    // not carry the hook along.
    if (_hookPool) hook.transform.SetParent(&_hookPool->transform, true);
    MoveHook(hook);
    _isDrawLine = true;
}

void BotGrapplingSystem::MoveHook(engine::GameObject& hook) {
    hook.transform.LookAt(targetPos + engine::Vec3(0.f, 90.f, 0.f), engine::kUp);
    float h = 0.f;
    if (engine::GameObject* target = grapPoint.Get())
        if (auto* mesh = target->GetComponentInChildren<engine::MeshRenderer>()) h = mesh->Bounds().size.y;
    auto* tweens = GetEngine().FindSystem<engine::Tweens>();
    if (!tweens) return;
    // The hook lands half the target mesh's height above targetPos: y = 1 with a mesh 4 units high
    // gives 3. Without a mesh the height is 0, and targetPos itself keeps the unraised point.
    const engine::Vec3 to(targetPos.x, targetPos.y + h * 0.5f, targetPos.z);
    // The hook hangs below the shared pool, not below the bot, so the landing must not
    // outlive this component.
    engine::Ref<BotGrapplingSystem> self(this);
    // The duration is fixed at the throw: 5 frame times of 0.02 seconds give 0.1 seconds.
    // _isGrapped is set from the callback, so CheckTarget does not compare distances while the
    // hook is in its first flight.
    tweens->Move(hook, to, _hookTime * GetEngine().GetTime().DeltaTime()).OnComplete([self] {
        if (BotGrapplingSystem* s = self.Get()) s->OnHookLanded();
    });
}

void BotGrapplingSystem::OnHookLanded() {
    _isGrapped = true;
    // Gives CheckTarget a fresh starting distance; a position left from an earlier throw could
    // make the bot seem to have passed the target already.
    _lastPosition = GetTransform().Position();
}

void BotGrapplingSystem::StartSlinging() {
    if (_botMovement && !_botMovement->_isSlinging) _botMovement->_isSlinging = true;
}

void BotGrapplingSystem::DrawRope() {
    if (!_isDrawLine || !_lineRenderer || _hooks.size() != 2) return;
    _lineRenderer->SetPositionCount(2);
    if (_hooks[0] && _hooks[0]->ActiveSelf() && _leftHookPos) {
        _lineRenderer->SetPosition(0, _leftHookPos->transform.Position());
        _lineRenderer->SetPosition(1, _hooks[0]->transform.Position());
    }
    if (_hooks[1] && _hooks[1]->ActiveSelf() && _rightHookPos) {
        _lineRenderer->SetPosition(0, _rightHookPos->transform.Position());
        _lineRenderer->SetPosition(1, _hooks[1]->transform.Position());
    }
}

// Nothing is released until the random delay ends, so the rope stays drawn meanwhile. With the
// defaults the hook returns after 0 to 0.2 seconds, and the next throw waits 1 second more.
engine::Routine BotGrapplingSystem::ResetHook() {
    float delay = GetEngine().GetRandom().Range(_botHookResetDelay.lower, _botHookResetDelay.upper);
    co_await engine::Wait(delay);

    StartRoutine(DelayBeforeHook());
    // CheckTarget can set this flag again during the wait above, and PushByHook leaves it as it
    // is, so it is cleared here even if the caller already did so.
    if (_botMovement) _botMovement->_isSlinging = false;
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
    _isGrapped = false;
    _isDrawLine = false;

    auto* tweens = GetEngine().FindSystem<engine::Tweens>();
    engine::GameObject* markers[2] = {_leftHookPos.Get(), _rightHookPos.Get()};
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i) {
        engine::GameObject* hook = _hooks[i].Get();
        if (!hook) continue;
        // A flight still running would go on moving the hook after it is put back at its marker,
        // so the tweens are cancelled before the loops below.
        if (tweens) tweens->Cancel(*hook);
    }
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i) {
        engine::GameObject* hook = _hooks[i].Get();
        if (hook && markers[i]) hook->transform.SetPosition(markers[i]->transform.Position());
    }
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i) {
        engine::GameObject* hook = _hooks[i].Get();
        if (hook && _hookParent) hook->transform.SetParent(&_hookParent->transform, true);
    }
    // DrawRope recognises the thrown hook by its active state, so a hook left active could draw
    // the next rope to the wrong place.
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i)
        if (engine::GameObject* hook = _hooks[i].Get()) hook->SetActive(false);
}

engine::Routine BotGrapplingSystem::DelayBeforeHook() {
    _isCanShot = false;
    co_await engine::Wait(_delayTime);
    _isCanShot = true;
}

}  // namespace game
