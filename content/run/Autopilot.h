#pragma once
#include <cstdint>
#include <vector>

#include "content/level/PieceKinds.h"
#include "content/scene/GameScenes.h"
#include "content/scene/LevelScene.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"

namespace game {
class CarMovement;
class Grappling;
}  // namespace game

namespace content {

/// The built-in driver. It holds and releases the touch zones through the same input
/// path as a finger (pointer events into engine::Input), so add it after the input
/// queue and before the interface toolkit. It hooks the post ahead once the post is
/// ahead and in reach (a wide, good drift on the racing line), lets go a little before the
/// heading lines up with the next straight, sooner the nearer it swings (SwingPath), and
/// flings the hook at the bot when a push hint shows.
///
/// With a jitter it plays like a person: each press and each release comes early or late
/// by its own offset, uniform in [-ms, +ms] and rounded to whole frames, drawn from a
/// generator of its own so the game's random numbers are untouched.
class Autopilot : public engine::System {
public:
    /// The levels played, for the turn each post belongs to.
    void SetLevels(const LevelSet& levels);
    /// The daily track's level, for its scene.
    void SetDaily(const LevelDesc& desc);
    /// Human timing: offsets of up to `milliseconds` either way, from a generator seeded with
    /// `seed`. 0 (the default) draws nothing and times every move exactly.
    void SetJitter(int milliseconds, uint64_t seed);

    /// One move of one turn timed off by a whole number of frames (positive: late), every
    /// other move exact: what measuring a turn's press and release windows needs.
    struct Trial {
        int corner = -1;       ///< index of the turn in the level, in driving order
        bool release = false;  ///< the release moves, else the press
        int frames = 0;
    };
    void SetTrial(const Trial& trial) {
        _trial = trial;
        _trialPressed = false;
    }
    /// Index of the turn last swung and let go of in this level, -1 before the first.
    int LastReleasedCorner() const { return _lastReleased; }

    void BeginFrame(engine::Engine& engine) override;

private:
    /// Takes the corners and the road's width of the level the active scene plays.
    void FollowScene(engine::Engine& engine);
    /// A frame with the finger down: lets go when the swing has turned far enough, or when
    /// the hook came back or never caught.
    void Hold(engine::Engine& engine, const game::CarMovement& car, const game::Grappling& hook,
              const engine::Transform& t);
    /// Under a push hint with no post to hook: presses toward the nearest bot; true when it did.
    bool FlingAtBot(engine::Engine& engine, const game::Grappling& hook, const engine::Transform& t);
    /// Presses for the post the hook aims at, once it is close enough ahead (at once while a
    /// hint waits for the move).
    void PressForPost(engine::Engine& engine, const game::CarMovement& car, const game::Grappling& hook,
                      const engine::Transform& t, bool hintWaits);
    void Press(engine::Engine& engine, bool right);
    void Release(engine::Engine& engine);
    const CornerInfo* CornerAt(const engine::Vec3& post) const;
    /// Degrees of swing after which to let go of the turn just begun.
    float ReleaseTurn(const game::Grappling& hook, const engine::Transform& t) const;
    /// A fresh offset in whole frames (positive: late), or 0 without a jitter.
    int DrawOffsetFrames();
    /// The offset of the next press at the turn of `corner` or of the release of its swing.
    int OffsetFor(const CornerInfo* corner, bool release) const;
    int IndexOf(const CornerInfo* corner) const;
    /// Makes the press of a Trial when its moment comes; true when it pressed.
    bool TrialPress(engine::Engine& engine, const game::CarMovement& car, const engine::Transform& t);

    std::vector<std::vector<CornerInfo>> _levels;  // corners of level N at index N - 1
    std::vector<CornerInfo> _daily;                // corners of the daily track
    float _dailyHalfWidth = 8.f;
    const std::vector<CornerInfo>* _corners = nullptr;  // of the level being played
    std::vector<float> _halfWidths;                     // of the road of level N at index N - 1
    float _halfWidth = 8.f;
    bool _holding = false;
    bool _right = false;
    bool _slung = false;
    float _lastYaw = 0.f;
    float _turned = 0.f;
    float _turn = TurnDegrees(PieceKind::Corner);
    float _releaseAt = 66.f;  // degrees of swing at which to let go
    const CornerInfo* _corner = nullptr;
    uint64_t _swungAround = 0;  // id of the post last swung around
    int _heldFrames = 0;
    int _cooldown = 0;
    int _jitterMs = 0;
    engine::Random _jitter;
    int _pressOffset = 0;    // frames, for the next press
    int _releaseOffset = 0;  // frames, for the release of the press being held
    Trial _trial;
    bool _trialPressed = false;
    int _lastReleased = -1;
};

}  // namespace content
