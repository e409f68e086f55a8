#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/core/FloatPair.h"

namespace engine {
class LineRenderer;
}

namespace game {

class BotMovement;
class GrapPointIndex;

/// The bot's own hook, standing in for the player's finger: it throws at the nearest
/// grapple point within 80° of the heading, starts the drift once the bot has passed
/// its closest approach, and draws the rope.
class BotGrapplingSystem : public engine::Component {
public:
    /// Landing point of the latest throw, world coordinates.
    engine::Vec3 targetPos{0.f};
    /// The nearest grapple point in reach, frozen while the hook holds; empty when none.
    engine::Ref<engine::GameObject> grapPoint;
    engine::Template _hookTemplate;
    engine::Ref<engine::GameObject> _hookParent;
    engine::Ref<engine::GameObject> _leftHookPos;
    engine::Ref<engine::GameObject> _rightHookPos;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    /// Reach in world units; set by the scene.
    float _distanceForGrapPoint = 28.f;
    /// Searched through a grid shared by the scene's bots (GrapPointIndex); the search sees
    /// a change to this list when its length changes or its storage moves.
    std::vector<engine::Ref<engine::GameObject>> _grapPoints;
    BotMovement* _botMovement = nullptr;
    /// Exactly two hooks once started: item 0 the left one, item 1 the right one.
    std::vector<engine::Ref<engine::GameObject>> _hooks;
    /// Flight time of a throw in frame times: the flight lasts _hookTime × the frame's Δt.
    float _hookTime = 5.f;
    bool _isGrapped = false;
    bool _isDrawLine = false;
    bool _isCanShot = true;
    /// Seconds after a reset before the next throw.
    float _delayTime = 1.f;
    engine::Vec3 _lastPosition{0.f};
    int32_t _maxRayDistance = 500;
    /// Widest angle in degrees between the heading and the target at which a throw is made.
    int32_t _maxHookAngle = 80;
    engine::Ref<engine::GameObject> _hookPool;
    /// Bounds in seconds of the random delay before a reset takes effect (x lower, y upper).
    FloatPair _botHookResetDelay{0.f, 0.2f};

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    /// The release: after a random delay the hook comes back, and the next throw waits
    /// _delayTime more seconds. The caller runs it with StartRoutine on its own component.
    engine::Routine ResetHook();

private:
    void InitHooks();
    void GetAllGrapPoints();
    void CheckTarget();
    void CheckClosestGrapple();
    void StartHooking();
    void MoveHook(engine::GameObject& hook);
    void StartSlinging();
    void DrawRope();
    engine::Routine DelayBeforeHook();

    /// Searches through `index` from now on, for the list as it stands.
    void UseGrapIndex(std::shared_ptr<GrapPointIndex> index);

    std::shared_ptr<GrapPointIndex> _grapIndex;
    size_t _indexedSize = 0;
    const void* _indexedData = nullptr;
    void OnHookLanded();
};

}  // namespace game
