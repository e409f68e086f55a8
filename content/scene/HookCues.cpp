/*
 * Places and colours the hook timing cues each frame from the state of the player's car, hook and
 * ChaseRig. OnStart finds the car and hook once; OnLateUpdate then advances one clock and runs
 * ShowNow for the post cue and ShowExit for the swing cue. ShowExit fixes the exit when a swing
 * begins and afterwards only counts the degrees turned.
 */
#include "content/scene/HookCues.h"

#include <algorithm>
#include <cmath>

#include "content/scene/ChaseRig.h"
#include "engine/core/Engine.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {
constexpr Vec4 kNowColour{0.25f, 1.f, 0.8f, 0.75f};
constexpr Vec4 kExitDim{1.f, 1.f, 1.f, 0.5f};
constexpr Vec4 kExitLit{0.35f, 1.f, 0.45f, 0.95f};

float Snap90(float yaw) {
    return std::round(yaw / 90.f) * 90.f;
}
}  // namespace

void HookCues::OnStart() {
    if (engine::GameObject* player = GetEngine().FindWithTag(game::Constants::Tags::PLAYER)) {
        _car = player->GetComponent<game::CarMovement>();
        _hook = player->GetComponent<game::Grappling>();
    }
}

// Null also covers a missing manager, car or hook, a wrecked car, and a swing or throw already
// under way, so the cue shows only when a new hook could be thrown.
engine::GameObject* HookCues::HookablePost() const {
    const game::GameManager* gm = game::GameManager::Instance;
    if (!gm || !(gm->isGamePlaying || gm->isHintEnable) || !_car || !_hook) return nullptr;
    if (_car->_isDestroyed || _car->_isSlinging || _hook->_isGrapped || !_hook->grapPoint) return nullptr;
    // The same test the hook makes before it throws: the target lies inside the aiming cone.
    const engine::Transform& car = _car->GetTransform();
    const Vec3 post = _hook->grapPoint->GetTransform().Position();
    if (engine::AngleBetween(car.Forward(), post - car.Position()) > static_cast<float>(_hook->_maxHookAngle))
        return nullptr;
    return &_hook->grapPoint->Object();
}

void HookCues::ShowNow(float t) {
    engine::GameObject* post = HookablePost();
    if (ring) ring->SetActive(post != nullptr);
    if (halo) halo->SetActive(post != nullptr);
    // Ring and halo have already been switched off above, so returning here leaves no cue at an
    // old post.
    if (!post) return;
    const Vec3 at = post->transform.Position();
    const float pulse = 0.5f + 0.5f * std::sin(t * 9.f);
    if (ring) {
        ring->transform.SetPosition(at + Vec3(0.f, 0.08f, 0.f));
        ring->transform.SetLocalScale(Vec3(1.f + 0.35f * pulse, 1.f, 1.f + 0.35f * pulse));
    }
    if (halo) {
        halo->transform.SetPosition(at + Vec3(0.f, 5.5f, 0.f));
        halo->transform.SetLocalScale(Vec3(1.f + 0.25f * pulse));
    }
    if (ringLook) ringLook->color.a = kNowColour.a * (0.6f + 0.4f * pulse);
}

void HookCues::ShowExit(float t) {
    const bool slinging = rig && rig->Slinging() && _car && !_car->_isDestroyed;
    const engine::Transform* car = _car ? &_car->GetTransform() : nullptr;
    if (slinging && car && !_slinging) {
        // The swing has begun: where the exit straight starts and which way it runs.
        const int index =
            rig->NextPost() < 0 ? static_cast<int>(rig->corners.size()) - 1 : rig->NextPost() - 1;
        const CornerInfo& c = rig->corners[static_cast<size_t>(index)];
        const float turn = static_cast<float>(c.side) * c.degrees;
        Vec3 offset = car->Position() - c.post;
        offset.y = 0.f;
        // Rotating the car's flat offset about the post keeps its distance, so the exit lies on
        // the circle the car enters on.
        _exitPoint = c.post + engine::AngleAxis(turn, engine::kUp) * offset;
        // Snapping removes small steering errors: entering a 90-degree corner at yaw 87 counts as
        // 90, giving an exit yaw of 180 or 0 by side.
        _exitYaw = Snap90(car->EulerAngles().y) + turn;
        _swept = 0.f;
        _turnOf = c.degrees;
    } else if (slinging && car) {
        // DeltaAngle handles the wrap at 360. The absolute value serves left and right turns
        // alike, but a wobble back also adds to the sum.
        _swept += std::fabs(engine::DeltaAngle(_lastYaw, car->EulerAngles().y));
    }
    _slinging = slinging;
    // Kept up to date outside swings too, so the first difference in a swing spans one frame only.
    if (car) _lastYaw = car->EulerAngles().y;
    if (chevrons) chevrons->SetActive(slinging);
    // For a 90-degree corner with the default limits, the cue is lit from 68 degrees swept (22 to
    // go) to 102 (12 past).
    const float toGo = _turnOf - _swept;  // degrees still to turn before the heading lines up
    // Lit from the middle of the release window on; before it, brightening as it nears.
    const bool lit = slinging && toGo <= releaseLead && toGo >= -windowHalf;
    if (letGo) letGo->SetActive(lit);
    if (!slinging || !chevrons) return;
    chevrons->transform.SetPosition(_exitPoint + Vec3(0.f, 0.07f, 0.f));
    chevrons->transform.SetEulerAngles({0.f, _exitYaw, 0.f});
    if (!chevronLook) return;
    if (lit) {
        const float flash = 0.8f + 0.2f * std::sin(t * 14.f);
        chevronLook->color = Vec4(Vec3(kExitLit), kExitLit.a * flash);
    } else {
        // Rises from 0 at the start to 1 at the lit window: for 90 degrees, 34 swept leaves 56 to
        // go, so 1 - 34 / 68 = 0.5 and alpha is 0.65. The max keeps the divisor at 1 or more on
        // slight corners.
        const float near = engine::Clamp01(1.f - (toGo - releaseLead) / std::max(1.f, _turnOf - releaseLead));
        chevronLook->color = Vec4(Vec3(kExitDim), kExitDim.a + 0.3f * near);
    }
}

void HookCues::OnLateUpdate() {
    _clock += GetEngine().GetTime().DeltaTime();
    ShowNow(_clock);
    ShowExit(_clock);
}

}  // namespace content
