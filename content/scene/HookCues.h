#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}
namespace game {
class CarMovement;
class Grappling;
}  // namespace game

namespace content {

class ChaseRig;

/// The cues that teach the timing, drawn in the world each frame:
/// - "now": a pulsing ring at the foot of the post the hook would catch this frame (the
///   nearest in reach, inside the aiming cone), and a halo around its top;
/// - "let go": while the car swings, chevrons along the exit straight, brightening as the
///   heading turns toward it and lit green, with the "LET GO" label, from the middle of
///   the release window on (about 22° before the heading lines up with the exit).
class HookCues : public engine::Component {
public:
    engine::Ref<ChaseRig> rig;
    engine::Ref<engine::GameObject> ring;
    engine::Ref<engine::GameObject> halo;
    engine::Ref<engine::GameObject> chevrons;  ///< a row of them, pointing along its +z
    engine::Ref<engine::GameObject> letGo;     ///< the label, on a screen
    engine::MaterialPtr ringLook;
    engine::MaterialPtr chevronLook;
    float releaseLead = 22.f;  ///< degrees before the exit heading: the window's middle
    float windowHalf = 12.f;   ///< degrees past the line-up the chevrons stay lit

    void OnStart() override;
    void OnLateUpdate() override;

    /// The post the hook would catch now, or null.
    engine::GameObject* HookablePost() const;

private:
    void ShowNow(float t);
    void ShowExit(float t);

    engine::Ref<game::CarMovement> _car;
    engine::Ref<game::Grappling> _hook;
    bool _slinging = false;
    float _lastYaw = 0.f;
    float _swept = 0.f;
    float _turnOf = 90.f;
    engine::Vec3 _exitPoint{0.f};
    float _exitYaw = 0.f;
    float _clock = 0.f;
};

}  // namespace content
