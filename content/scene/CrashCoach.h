#pragma once
#include <string>
#include <vector>

#include "content/scene/CornerInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
namespace game {
class CarMovement;
class Grappling;
}  // namespace game

namespace content {

/// Watches the player's car through the race and, at the crash, writes on the lose card
/// what went wrong: held on past the exit, let go before the turn was done, no hook at the
/// corner, stuck on a wreck or pushed by a bot.
class CrashCoach : public engine::Component {
public:
    enum class Cause { None, HeldTooLong, LetGoEarly, NoHook, Wreck, Pushed, Wall };

    engine::Ref<engine::Text> tip;
    std::vector<CornerInfo> corners;  ///< in track order
    float pushMemory = 1.2f;          ///< seconds a bot's touch counts as the cause

    void OnStart() override;
    void OnLateUpdate() override;

    /// What the coach has seen of the race so far.
    struct Observation {
        bool slinging = false;      ///< swinging around a post
        float swept = 0.f;          ///< degrees turned in the current or last swing
        float turn = 90.f;          ///< degrees of that swing's corner
        float sinceRelease = 1e9f;  ///< seconds since the last swing ended
        float sinceBot = 1e9f;      ///< seconds since a live bot last touched the car
        bool wreckTouch = false;    ///< touching a wrecked bot
    };

    Cause Verdict() const { return _cause; }
    /// Why a car that crashed after `seen` crashed.
    static Cause Judge(const Observation& seen, float pushMemory);
    /// The words for a cause (content: the card shows them as they are).
    static const char* Advice(Cause cause);

private:
    void Watch(float dt);
    float TurnOf(const engine::Vec3& post) const;

    engine::Ref<game::CarMovement> _car;
    engine::Ref<game::Grappling> _hook;
    Cause _cause = Cause::None;
    Observation _seen;
    float _lastYaw = 0.f;
};

}  // namespace content
