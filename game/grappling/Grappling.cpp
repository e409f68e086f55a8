/*
 * Drives the car's hook from press to release. Each update first acts on the touch zones with the
 * target picked in an earlier update, then picks the nearest point again. Both kinds of throw go
 * through MoveHook, whose completion callback marks the hook as landed or, after a sideways fling,
 * puts it away. After a landing, CheckClick watches the distance to the point and starts the sling
 * once it grows. _isDrawLine spans throw to reset and blocks a second throw; _isGrapped spans
 * landing to reset and freezes the target. ResetHook ends both, so every release goes through it.
 */
#include "game/grappling/Grappling.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
// Both ways: the hook starts and ends the car's swing (CarMovement's slinging flag), and the
// car swings around the hook's grapple point and lets the hook go when it crashes.
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/grappling/ClickListener.h"
#include "game/grappling/GrapPoint.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {
// Indices into _hooks. The marker arrays in DrawRope and ResetHook list left before right to
// match, so the order must change in all of them together.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr float kSideThrowDivisor = 4.5f;
constexpr float kSideThrowLift = 0.4f;
constexpr float kLookUpHeight = 90.f;
}  // namespace

engine::Tweens* Grappling::GetTweens() const {
    return GetEngine().FindSystem<engine::Tweens>();
}

void Grappling::OnStart() {
    _hookPool = GetEngine().FindWithTag(Constants::Tags::HOOK_POOL);
    _isGrapped = false;
    _isDrawLine = false;
    // Has to be found before InitHooks, which ends in ResetHook and clears the car's slinging flag
    // through this reference.
    _carMovement = Object().GetComponent<CarMovement>();
    InitHooks();
    GetAllGrapPoints();
    // The zones may outlive this component (they sit on the interface, not on the car).
    engine::Ref<Grappling> self(this);
    auto release = [self] {
        if (self) self->ResetHook();
    };
    if (_clickListenerLeft) _clickListenerLeft->mouseUp.Add(release);
    if (_clickListenerRight) _clickListenerRight->mouseUp.Add(release);
}

// Creates the left hook first and the right one second, both inactive. Without a template _hooks
// stays empty, and the throwing methods return early because they need two entries.
void Grappling::InitHooks() {
    if (_hookTemplate) {
        for (int i = 0; i < 2; ++i) {
            GameObject& hook = GetEngine().Instantiate(_hookTemplate);
            _hooks.emplace_back(&hook);
            if (_hookParent) hook.transform.SetParent(&_hookParent->transform, true);
            hook.SetActive(false);
        }
    }
    ResetHook();
}

void Grappling::GetAllGrapPoints() {
    _grapPoints.clear();
    for (GameObject* o : GetEngine().FindAllWithTag(Constants::Tags::GRAP_POINT))
        _grapPoints.emplace_back(o->GetComponent<GrapPoint>());
}

void Grappling::OnUpdate() {
    GameManager* gm = GameManager::Instance;
    // A hint keeps the hook usable while the race itself is not playing, since landing the hook is
    // what ends the hint in OnHookLanded.
    if (!gm || !(gm->isGamePlaying || gm->isHintEnable)) return;
    CheckClick();
    CheckClosestGrapple();
}

void Grappling::OnLateUpdate() {
    DrawRope();
}

void Grappling::CheckClosestGrapple() {
    // A landed hook keeps its point: switching to a nearer one in mid-swing would move the centre
    // the distances in CheckClick are measured from.
    if (_isGrapped) return;
    const Vec3 car = GetTransform().Position();
    // The nearest point in reach, the first one on a tie; no list, as this runs every frame.
    GrapPoint* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& p : _grapPoints) {
        GrapPoint* c = p.Get();
        if (!c) continue;
        const float d = glm::length(c->GetTransform().Position() - car);
        // Written as a negated comparison so that a NaN distance is skipped too. With a reach of
        // 28, points at 30, 12 and 12 leave the first of the two at 12.
        if (!(d <= _distanceForGrapPoint)) continue;
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    if (!best) {
        grapPoint.Reset();
        return;
    }
    grapPoint = best;
}

// Chooses the throw: at the target if it lies within the hook angle, otherwise sideways. The
// second half runs whichever branch was taken and looks for the closest approach of a landed hook.
void Grappling::CheckClick() {
    const engine::Transform& car = GetTransform();
    GrapPoint* target = grapPoint.Get();
    float angle = 0.f;
    if (target)
        angle = engine::AngleBetween(car.Forward(), target->GetTransform().Position() - car.Position());

    bool left = _clickListenerLeft && _clickListenerLeft->isClicked;
    bool right = _clickListenerRight && _clickListenerRight->isClicked;
    // The angle is unsigned, so both sides count alike. With the default limit of 100 a point
    // level with the car at 90 degrees is hookable, and one at 110 is not.
    if (target && angle <= static_cast<float>(_maxHookAngle)) {
        target->SetMaterial(true);
        if (!_isDrawLine && (left || right)) StartHooking();
    } else {
        if (target) target->SetMaterial(false);
        bool anyHookOut = false;
        for (const auto& h : _hooks)
            if (h && h->ActiveSelf()) anyHookOut = true;
        // A hook that is still active, in flight or landed, rules out a fling, even when the
        // target has swung outside the angle.
        if (!anyHookOut) ThrowSideHook();
    }

    if (_isGrapped && grapPoint) {
        const Vec3 point = grapPoint->GetTransform().Position();
        // _lastPosition moves on only while the car gets no farther away, so it stays at the
        // nearest spot. Distances of 20, 18 and 17 update it; a following 17.5 is more than 17 and
        // starts the sling.
        float dLast = glm::length(_lastPosition - point);
        float dNow = glm::length(car.Position() - point);
        if (dLast < dNow)
            StartSlinging();
        else
            _lastPosition = car.Position();
    }
}

void Grappling::StartHooking() {
    GrapPoint* target = grapPoint.Get();
    if (!target || _hooks.size() < 2) return;
    const engine::Transform& car = GetTransform();
    const Vec3 point = target->GetTransform().Position();
    // The sign of the sideways offset picks the hook. With the car at the origin and its right
    // along +x, a point at x = -3 gives -3 and the left hook; one straight ahead gives 0 and the
    // right hook.
    int index = glm::dot(point - car.Position(), car.Right()) < 0.f ? kLeft : kRight;
    GameObject* hook = _hooks[index].Get();
    if (!hook) return;
    hook->SetActive(true);
    if (_hookPool) hook->transform.SetParent(&_hookPool->transform, true);

    // A ray that meets nothing (a post without a collider on the grapple layer) must not
    // send the hook to the world origin: it then flies to the post itself.
    targetPos = point;
    if (auto* physics = GetEngine().FindSystem<engine::PhysicsWorld>()) {
        const Vec3 origin = hook->transform.Position();
        engine::RaycastHit hit;
        if (physics->Raycast(origin, engine::SafeNormalize(point - origin),
                             static_cast<float>(_maxRayDistance),
                             static_cast<uint32_t>(Constants::LayerMasks::GRAPLE_POINT), hit))
            targetPos = hit.point;
    }
    MoveHook(*hook, true);
}

// Flings the hook of the pressed zone; the left one wins when both are pressed. With neither
// pressed, hook stays null and nothing is thrown.
void Grappling::ThrowSideHook() {
    GameManager* gm = GameManager::Instance;
    GameObject* hook = nullptr;
    if (_hooks.size() < 2) return;
    if (_clickListenerLeft && _clickListenerLeft->isClicked)
        hook = _hooks[kLeft].Get();
    else if (_clickListenerRight && _clickListenerRight->isClicked && !(gm && gm->isGameFinished))
        hook = _hooks[kRight].Get();
    if (!hook) return;
    hook->SetActive(true);
    MoveHook(*hook, false);
}

void Grappling::MoveHook(GameObject& hook, bool hookGraple) {
    if (_isDrawLine) return;
    // Set before the motion starts, so later frames of the same press cannot throw again while the
    // hook is out.
    _isDrawLine = true;
    engine::Tweens* tweens = GetTweens();
    if (!tweens) return;
    engine::Ref<Grappling> self(this);

    if (hookGraple) {
        // Aiming 90 units above the target tips the hook upwards instead of pointing it straight
        // at the post.
        hook.transform.LookAt(targetPos + Vec3(0.f, kLookUpHeight, 0.f), engine::kUp);
        float height = 0.f;
        if (grapPoint) {
            if (auto* renderer = grapPoint->Object().GetComponentInChildren<engine::MeshRenderer>())
                height = renderer->Bounds().size.y;
        }
        // Raises the landing point by half the height of the point's mesh: bounds 4 units high add
        // 2. Without a renderer the hook goes to targetPos itself.
        const Vec3 landing(targetPos.x, targetPos.y + height * 0.5f, targetPos.z);
        // A few frames' worth of the throwing frame's Δt, not seconds.
        float duration = _hookTime * GetEngine().GetTime().DeltaTime();
        // At 60 frames a second the default _hookTime of 5 gives 5/60, about 0.083 s of flight.
        tweens->Move(hook, landing, duration).OnComplete([self] {
            if (self) self->OnHookLanded();
        });
        return;
    }

    const int side = (!_hooks.empty() && _hooks[kLeft] == &hook) ? -1 : 1;
    hook.transform.SetLocalEulerAngles(Vec3(0.f, 0.f, side * 90.f));
    const engine::Transform& car = GetTransform();
    // Scale included: a scaled car flings its hook the same world distance sideways.
    const Vec3 v = car.InverseTransformVector(car.Right());
    // With the default reach of 28 this is 28 / 4.5, about 6.2 units, negative for the left hook.
    const float reach = _distanceForGrapPoint * static_cast<float>(side) / kSideThrowDivisor;
    const Vec3 outward(reach * v.x, reach * v.y + kSideThrowLift, reach * v.z);
    engine::Ref<GameObject> hookRef(&hook);
    const float back = _hookTimeNonGraple * 0.5f;
    // Goes out in _hookTimeNonGraple and back in half that, 0.35 s and 0.175 s by default. The
    // callbacks hold Refs because the car or the hook may be gone by then.
    tweens->MoveLocal(hook, outward, _hookTimeNonGraple).OnComplete([self, hookRef, side, back] {
        if (!self || !hookRef) return;
        Vec3 home = self->_rightHookPos ? self->_rightHookPos->transform.LocalPosition() : Vec3(0.f);
        // Only the right marker is read; the left hook's home is its mirror image, so a local x of
        // 1.2 becomes -1.2.
        home.x *= static_cast<float>(side);
        engine::Tweens* t = self->GetTweens();
        t->MoveLocal(*hookRef, home, back).OnComplete([self] {
            if (self) self->ResetHook();
        });
    });
}

void Grappling::OnHookLanded() {
    _isGrapped = true;
    // Gives the closest-approach test a fresh start; a position left from an earlier swing could
    // start the sling at once.
    _lastPosition = GetTransform().Position();
    GameManager* gm = GameManager::Instance;
    if (gm && gm->isHintEnable) {
        EventManager::OnShowCongrats();
        gm->isGamePlaying = true;
        gm->isHintEnable = false;
    }
}

void Grappling::StartSlinging() {
    if (!_carMovement || _carMovement->_isSlinging) return;
    // Set before the drift is judged, so the repeated calls from CheckClick return early and each
    // swing is rewarded at most once.
    _carMovement->_isSlinging = true;
    float d = grapPoint ? glm::length(GetTransform().Position() - grapPoint->GetTransform().Position()) : 0.f;
    if (d >= Constants::IngameValues::BONUS_DRIFT_DISTANCE) {
        EventManager::OnEarnPoints();
        EventManager::OnGainSpeed();
        ShowDriftText();
    } else {
        EventManager::OnUngainSpeed();
    }
}

void Grappling::ShowDriftText() {
    if (!_goodDriftText) return;
    // Re-showing the label restarts whatever it does when it appears.
    GameObject& label = _goodDriftText->Object();
    label.SetActive(false);
    label.SetActive(true);
}

void Grappling::DrawRope() {
    if (!_isDrawLine || !_lineRenderer) return;
    _lineRenderer->SetPositionCount(2);
    const engine::Ref<GameObject>* markers[2] = {&_leftHookPos, &_rightHookPos};
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i) {
        GameObject* hook = _hooks[i].Get();
        if (!hook || !hook->ActiveSelf()) continue;
        // Point 0 is the marker on the car's side, point 1 the hook. Inactive hooks are skipped,
        // so the rope belongs to the one that is out.
        if (*markers[i]) _lineRenderer->SetPosition(0, (*markers[i])->transform.Position());
        _lineRenderer->SetPosition(1, hook->transform.Position());
    }
}

void Grappling::ResetHook() {
    // Clearing the zones here means a finger still held down does not throw again until isClicked
    // is set anew.
    if (_clickListenerLeft) _clickListenerLeft->isClicked = false;
    if (_clickListenerRight) _clickListenerRight->isClicked = false;
    if (_carMovement) _carMovement->_isSlinging = false;
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
    _isDrawLine = false;
    _isGrapped = false;
    engine::Tweens* tweens = GetTweens();
    // Motions must stop before the hooks are moved to their markers, or a running one would carry
    // them off again.
    for (const auto& h : _hooks)
        if (h && tweens) tweens->Cancel(*h);
    const engine::Ref<GameObject>* markers[2] = {&_leftHookPos, &_rightHookPos};
    for (size_t i = 0; i < _hooks.size() && i < 2; ++i)
        if (_hooks[i] && *markers[i]) _hooks[i]->transform.SetPosition((*markers[i])->transform.Position());
    for (const auto& h : _hooks)
        if (h && _hookParent) h->transform.SetParent(&_hookParent->transform, true);
    for (const auto& h : _hooks)
        if (h) h->SetActive(false);
}

}  // namespace game
