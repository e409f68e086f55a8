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

    Cause Verdict() const { return _cause; }
    /// The words for a cause (content: the card shows them as they are).
    static const char* Advice(Cause cause);

private:
    void Watch(float dt);
    Cause Judge() const;
    float TurnOf(const engine::Vec3& post) const;

    engine::Ref<game::CarMovement> _car;
    engine::Ref<game::Grappling> _hook;
    Cause _cause = Cause::None;
    bool _slinging = false;
    float _lastYaw = 0.f;
    float _swept = 0.f;          // degrees turned in the current or last swing
    float _turn = 90.f;          // degrees of that swing's corner
    float _sinceRelease = 1e9f;  // seconds since the last swing ended
    float _sinceBot = 1e9f;      // seconds since a live bot last touched the car
    bool _wreckTouch = false;    // touching a wrecked bot now
};

}  // namespace content
