#include "content/run/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/level/SwingPath.h"
#include "content/level/TrackBuilder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerIds.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"
#include "game/track/HelpTrigger.h"

namespace content {

namespace {
constexpr int kPointer = engine::PointerIds::kDriver;
constexpr float kHookAhead = 80.f;    // degrees off the heading within which it throws
constexpr float kPressAhead = 15.f;   // units before the post comes abeam
constexpr float kPushSearch = 30.f;   // units around the car in which it looks for a bot to fling at
constexpr float kFrame = 1.f / 60.f;  // seconds; headless and offscreen runs step at this rate
constexpr float kOrbitPerSecond = 1.7f / 0.02f;  // degrees of swing a second, whatever the radius
}  // namespace

void Autopilot::SetJitter(int milliseconds, uint64_t seed) {
    _jitterMs = std::max(0, milliseconds);
    _jitter.Seed(seed);
    _pressOffset = DrawOffsetFrames();
}

int Autopilot::DrawOffsetFrames() {
    if (_jitterMs == 0) return 0;
    const float ms = _jitter.Range(-static_cast<float>(_jitterMs), static_cast<float>(_jitterMs));
    return static_cast<int>(std::lround(ms / 1000.f / kFrame));
}

void Autopilot::SetDaily(const LevelDesc& desc) {
    _daily = CornersOf(desc, BuildTrackLayout(desc));
    _dailyHalfWidth = desc.halfWidth;
}

void Autopilot::SetLevels(const LevelSet& levels) {
    _levels.clear();
    _halfWidths.clear();
    for (const auto& desc : levels.levels) {
        _levels.push_back(CornersOf(*desc, BuildTrackLayout(*desc)));
        _halfWidths.push_back(desc->halfWidth);
    }
}

void Autopilot::Press(engine::Engine& engine, bool right) {
    auto* input = engine.FindSystem<engine::Input>();
    if (!input) return;
    engine::Vec2 size = input->ScreenSize();
    input->PushPointer(
        {kPointer, engine::PointerEvent::Phase::Down, LevelRules::PressPoints::At(size, right)});
    _holding = true;
    _right = right;
    _slung = false;
    _heldFrames = 0;
    _releaseOffset = DrawOffsetFrames();
}

void Autopilot::Release(engine::Engine& engine) {
    auto* input = engine.FindSystem<engine::Input>();
    if (input) {
        engine::Vec2 size = input->ScreenSize();
        input->PushPointer(
            {kPointer, engine::PointerEvent::Phase::Up, LevelRules::PressPoints::At(size, _right)});
    }
    _holding = false;
    _cooldown = 10;
    _pressOffset = DrawOffsetFrames();
}

float Autopilot::ReleaseTurn(const game::Grappling& hook, const engine::Transform& t) const {
    if (!_corner || !hook.grapPoint) return _turn - SwingPath::LEAD_MIN;
    // The swing keeps the radius of the closest approach: how far inside the entry's centre
    // line that is decides how long to hold (see SwingPath).
    const engine::Vec3 post = hook.grapPoint->Object().transform.Position();
    const float radius = glm::length(engine::Vec2(post.x - t.Position().x, post.z - t.Position().z));
    SwingPath::Turn turn;
    turn.degrees = _turn;
    turn.entryInside = _corner->radius - radius;
    turn.halfWidth = _halfWidth;
    const size_t index = static_cast<size_t>(IndexOf(_corner));
    if (index + 1 < _corners->size()) turn.next = (*_corners)[index + 1].side == _corner->side ? 1 : -1;
    return SwingPath::ReleaseTurn(turn);
}

bool Autopilot::TrialPress(engine::Engine& engine, const game::CarMovement& car, const engine::Transform& t) {
    // A press timed off on purpose is made whether or not the post is in reach yet, and
    // once: pressed too early, the hook flies sideways and the turn is missed.
    if (_trial.corner < 0 || _trial.release || !_corners || _trialPressed) return false;
    if (_lastReleased != _trial.corner - 1 || _trial.corner >= static_cast<int>(_corners->size()))
        return false;
    engine::Vec3 to = (*_corners)[static_cast<size_t>(_trial.corner)].post - t.Position();
    to.y = 0.f;
    const float late = static_cast<float>(_trial.frames) * kFrame * car._currentSpeed;
    if (glm::dot(to, t.Forward()) > kPressAhead - late || engine::AngleBetween(t.Forward(), to) > kHookAhead)
        return false;
    _trialPressed = true;
    Press(engine, glm::dot(to, t.Right()) >= 0.f);
    return true;
}

int Autopilot::IndexOf(const CornerInfo* corner) const {
    if (!corner || !_corners) return -1;
    return static_cast<int>(corner - _corners->data());
}

int Autopilot::OffsetFor(const CornerInfo* corner, bool release) const {
    if (_trial.corner < 0) return release ? _releaseOffset : _pressOffset;
    return IndexOf(corner) == _trial.corner && _trial.release == release ? _trial.frames : 0;
}

const CornerInfo* Autopilot::CornerAt(const engine::Vec3& post) const {
    const CornerInfo* best = nullptr;
    float bestDistance = 1e30f;
    if (!_corners) return nullptr;
    for (const CornerInfo& c : *_corners) {
        float d = glm::length(c.post - post);
        if (d < bestDistance) bestDistance = d, best = &c;
    }
    return best;
}

void Autopilot::FollowScene(engine::Engine& engine) {
    const std::string& scene = engine.Scenes().ActiveSceneName();
    const std::string prefix = game::Constants::Values::LEVEL_SCENE_NAME;
    if (scene.rfind(prefix, 0) == 0) {
        size_t n = static_cast<size_t>(std::atoi(scene.c_str() + prefix.size()));
        const auto* corners = (n >= 1 && n <= _levels.size()) ? &_levels[n - 1] : nullptr;
        if (corners != _corners) _lastReleased = -1;
        _corners = corners;
        if (corners) _halfWidth = _halfWidths[n - 1];
    } else if (scene == DAILY_SCENE) {
        if (&_daily != _corners) _lastReleased = -1;
        _corners = &_daily;
        _halfWidth = _dailyHalfWidth;
    }
}

void Autopilot::Hold(engine::Engine& engine, const game::CarMovement& car, const game::Grappling& hook,
                     const engine::Transform& t) {
    ++_heldFrames;
    float yaw = t.EulerAngles().y;
    if (car._isSlinging && !_slung) {
        _slung = true;
        _turned = 0.f;
        _corner = hook.grapPoint ? CornerAt(hook.grapPoint->Object().transform.Position()) : nullptr;
        _swungAround = hook.grapPoint ? hook.grapPoint->Object().Id() : 0;
        _turn = _corner ? _corner->degrees : TurnDegrees(PieceKind::Corner);
        _releaseAt = ReleaseTurn(hook, t);
    } else if (_slung) {
        _turned += std::fabs(engine::DeltaAngle(_lastYaw, yaw));  // the sweep so far
    }
    _lastYaw = yaw;
    if (_slung) {
        // Let go a little before the heading lines up: the body, still yawed into the
        // turn, carries the car on inward while it straightens.
        const float late = static_cast<float>(OffsetFor(_corner, true)) * kFrame * kOrbitPerSecond;
        bool release = !car._isSlinging || _turned >= _releaseAt + late;
        if (release) {
            _lastReleased = std::max(_lastReleased, IndexOf(_corner));
            Release(engine);
        }
    } else if (_heldFrames > 150 || (!hook._isDrawLine && _heldFrames > 2)) {
        Release(engine);  // the hook came back or never caught: let go and try again
    }
}

bool Autopilot::FlingAtBot(engine::Engine& engine, const game::Grappling& hook, const engine::Transform& t) {
    // A push hint: fling the hook toward the nearest bot, the one beside the car. The
    // fling only reaches a few units out to the side, so a bot farther ahead on the
    // other side must not decide which way it goes.
    bool postHookable = false;
    if (hook.grapPoint) {
        const engine::Vec3 toPost = hook.grapPoint->Object().transform.Position() - t.Position();
        postHookable = engine::AngleBetween(t.Forward(), toPost) <= static_cast<float>(hook._maxHookAngle);
    }
    if (postHookable) return false;
    const engine::GameObject* nearest = nullptr;
    float nearestDistance = kPushSearch;
    for (engine::GameObject* bot : engine.FindAllWithTag(game::Constants::Tags::BOT)) {
        auto* move = bot->GetComponent<game::BotMovement>();
        if (!move || move->_isPushed || !move->GetLifeState()) continue;
        const float d = glm::length(bot->transform.Position() - t.Position());
        if (d <= nearestDistance) nearestDistance = d, nearest = bot;
    }
    if (!nearest) return false;
    Press(engine, glm::dot(nearest->transform.Position() - t.Position(), t.Right()) >= 0.f);
    return true;
}

void Autopilot::PressForPost(engine::Engine& engine, const game::CarMovement& car,
                             const game::Grappling& hook, const engine::Transform& t, bool hintWaits) {
    // Never hook again the post just swung around: after a u-turn it can still lie ahead.
    if (!hook.grapPoint || hook._isDrawLine || hook.grapPoint->Object().Id() == _swungAround) return;
    engine::Vec3 to = hook.grapPoint->Object().transform.Position() - t.Position();
    to.y = 0.f;
    // Like a player: press a moment before the post comes abeam (at once while a hint
    // waits for the move).
    const CornerInfo* target = CornerAt(hook.grapPoint->Object().transform.Position());
    if (_trial.corner >= 0 && !_trial.release && IndexOf(target) == _trial.corner) return;  // TrialPress's
    const float late = static_cast<float>(OffsetFor(target, false)) * kFrame * car._currentSpeed;
    const bool soon = glm::dot(to, t.Forward()) <= kPressAhead - late || hintWaits;
    if (soon && engine::AngleBetween(t.Forward(), to) <= kHookAhead)
        Press(engine, glm::dot(to, t.Right()) >= 0.f);
}

void Autopilot::BeginFrame(engine::Engine& engine) {
    game::GameManager* gm = game::GameManager::Instance;
    if (!gm || !(gm->isGamePlaying || gm->isHintEnable)) {
        if (_holding) Release(engine);
        return;
    }
    engine::GameObject* player = engine.FindWithTag(game::Constants::Tags::PLAYER);
    if (!player) return;
    FollowScene(engine);
    auto* car = player->GetComponent<game::CarMovement>();
    auto* hook = player->GetComponent<game::Grappling>();
    if (!car || !hook || car->_isDestroyed) return;
    const engine::Transform& t = player->transform;

    if (_holding) {
        Hold(engine, *car, *hook, t);
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    if (gm->isHintEnable && FlingAtBot(engine, *hook, t)) return;
    if (TrialPress(engine, *car, t)) return;
    PressForPost(engine, *car, *hook, t, gm->isHintEnable);
}

}  // namespace content
