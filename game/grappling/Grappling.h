#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Text;
class LineRenderer;
class Tweens;
}  // namespace engine

namespace game {

class GrapPoint;
class ClickListener;
class CarMovement;

/// The player car's hook: picks the nearest grapple point in reach each frame, throws the
/// hook at it (or flings it sideways when none is hookable), starts and judges the drift
/// once the car passes its closest approach, draws the rope and puts everything away on
/// release. Item 0 of `_hooks` is the left hook, item 1 the right one.
class Grappling : public engine::Component {
public:
    engine::Vec3 targetPos{0.f};       ///< world point the hook flies to
    engine::Ref<GrapPoint> grapPoint;  ///< the current target; empty when none is in reach
    bool _isGrapped = false;           ///< the hook has landed on the target
    engine::Ref<engine::Text> _goodDriftText;
    engine::Template _hookTemplate;
    engine::Ref<engine::GameObject> _hookParent;  ///< home of the hooks, below the car
    engine::Ref<engine::GameObject> _leftHookPos;
    engine::Ref<engine::GameObject> _rightHookPos;
    engine::Ref<ClickListener> _clickListenerLeft;
    engine::Ref<ClickListener> _clickListenerRight;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    float _distanceForGrapPoint = 28.f;  ///< reach in world units (scene)
    std::vector<engine::Ref<GrapPoint>> _grapPoints;
    engine::Ref<CarMovement> _carMovement;
    std::vector<engine::Ref<engine::GameObject>> _hooks;
    float _hookTime = 5.f;             ///< flight time of a throw at a point, in frames' worth of Δt
    float _hookTimeNonGraple = 0.35f;  ///< outward time of a sideways throw, in seconds
    bool _isDrawLine = false;          ///< a hook is out
    engine::Vec3 _lastPosition{0.f};
    int32_t _maxRayDistance = 700;
    /// Degrees either side of the car's forward direction; the default is what levels are
    /// checked against.
    static constexpr int32_t kMaxHookAngle = 100;
    int32_t _maxHookAngle = kMaxHookAngle;
    engine::Ref<engine::GameObject> _hookPool;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    /// Releases the hook: clears the zones and the drift, stops the hooks' motions
    /// without their completion actions and puts both hooks back, inactive, at their
    /// markers. Safe in any state.
    void ResetHook();

private:
    void InitHooks();
    void GetAllGrapPoints();
    void CheckClick();
    void CheckClosestGrapple();
    void StartHooking();
    void ThrowSideHook();
    void MoveHook(engine::GameObject& hook, bool hookGraple);
    void OnHookLanded();
    void StartSlinging();
    void ShowDriftText();
    void DrawRope();
    engine::Tweens* GetTweens() const;
};

}  // namespace game
