#include "content/scene/CrashCoach.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"

namespace content {

namespace {
/// A swing that ended this long ago still explains a crash.
constexpr float kReleaseMemory = 2.5f;
/// How far short of a full turn a release is "before the turn was done": the heading then
/// eases back toward the straight it came from.
constexpr float kEarlyShort = 40.f;
/// Past the exit by this much is holding on too long.
constexpr float kLatePast = 5.f;
}  // namespace

const char* CrashCoach::Advice(Cause cause) {
    switch (cause) {
        case Cause::HeldTooLong:
            return "You held on past the turn.\nLET GO SOONER: as the road\nahead points straight up.";
        case Cause::LetGoEarly:
            return "You let go before the turn\nwas done. HOLD A LITTLE\nLONGER next time.";
        case Cause::NoHook:
            return "No hook at that corner!\nHOLD THE SCREEN before the\ncorner to hook its post.";
        case Cause::Wreck:
            return "Stuck on a wrecked car!\nKeep clear of the wrecks\nand swing past them.";
        case Cause::Pushed:
            return "A car pushed you into\nthe wall! Fling your hook\nat cars that come close.";
        case Cause::Wall:
        case Cause::None:
            break;
    }
    return "Walls are deadly!\nHook each post as it\ncomes up beside you.";
}

void CrashCoach::OnStart() {
    if (engine::GameObject* player = GetEngine().FindWithTag(game::Constants::Tags::PLAYER)) {
        _car = player->GetComponent<game::CarMovement>();
        _hook = player->GetComponent<game::Grappling>();
    }
}

float CrashCoach::TurnOf(const engine::Vec3& post) const {
    float best = 1e30f, turn = 90.f;
    for (const CornerInfo& c : corners)
        if (const float d = glm::length(c.post - post); d < best) best = d, turn = c.degrees;
    return turn;
}

void CrashCoach::Watch(float dt) {
    const engine::Transform& t = _car->GetTransform();
    const float yaw = t.EulerAngles().y;
    Observation& o = _seen;
    if (_car->_isSlinging) {
        if (!o.slinging) {
            o.swept = 0.f;
            o.turn = _hook && _hook->grapPoint ? TurnOf(_hook->grapPoint->GetTransform().Position()) : 90.f;
        } else {
            o.swept += std::fabs(engine::DeltaAngle(_lastYaw, yaw));
        }
        o.sinceRelease = 0.f;
    } else {
        o.sinceRelease += dt;
    }
    o.slinging = _car->_isSlinging;
    _lastYaw = yaw;
    o.sinceBot += dt;
    o.wreckTouch = false;
    if (game::BotMovement* bot = _car->_bot.Get()) {
        if (bot->GetLifeState())
            o.sinceBot = 0.f;
        else
            o.wreckTouch = true;
    }
}

CrashCoach::Cause CrashCoach::Judge(const Observation& o, float pushMemory) {
    if (o.wreckTouch) return Cause::Wreck;
    if (o.sinceBot <= pushMemory) return Cause::Pushed;
    if (o.slinging) return o.swept >= o.turn - kLatePast ? Cause::HeldTooLong : Cause::Wall;
    if (o.sinceRelease <= kReleaseMemory) {
        if (o.swept < o.turn - kEarlyShort) return Cause::LetGoEarly;
        if (o.swept > o.turn + kLatePast) return Cause::HeldTooLong;
        return Cause::Wall;
    }
    return Cause::NoHook;
}

void CrashCoach::OnLateUpdate() {
    if (!_car || _cause != Cause::None) return;
    if (_car->_isDestroyed) {
        // What was seen up to the frame before: the crash itself lets go of the hook.
        _cause = Judge(_seen, pushMemory);
        if (tip) tip->SetText(Advice(_cause));
        return;
    }
    Watch(GetEngine().GetTime().DeltaTime());
}

}  // namespace content
