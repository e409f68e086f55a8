#pragma once
#include <string>
#include <vector>

#include "content/level/LevelRules.h"
#include "content/level/PieceKinds.h"
#include "engine/core/Math.h"

namespace content {

/// One level as its file describes it: the track as a path on the right-angled grid, the
/// cars' starts, hints, active walls, the finish and the scene values that differ from the
/// components' defaults. Filled by ParseLevel; BuildTrackLayout turns it into geometry.
/// Every entry remembers where its file wrote it, so later checks can point there.
struct LevelDesc {
    /// Line and column (both from 1) in the level file; 0 when the value was not written.
    struct Source {
        int line = 0;
        int column = 0;
    };

    /// One piece of the path, of a kind a level file can write (see kPieceKinds). A turn
    /// goes round a grapple post at `radius` from the racing line; a dead end closes the road
    /// with a wall.
    struct Piece {
        PieceKind kind = PieceKind::Straight;
        float length = 0.f;  ///< straights only
        int side = 0;        ///< corners and u-turns: +1 turns right, -1 turns left
        float radius = LevelRules::Defaults::RADIUS;
        Source at;
    };

    /// Where a car starts: `distance` along the racing line from the start point, `lane`
    /// sideways from it (positive to the right of the driving direction).
    struct CarStart {
        float distance = 0.f;
        float lane = 0.f;
        Source at;
    };

    /// The values are the hint ids the hint component expects.
    enum class HintKind { Push = 1, Sling = 2 };

    /// `piece` is an index into `pieces`; the trigger lies `offset` units along the racing
    /// line from that piece's start (negative: before it).
    struct Hint {
        HintKind kind = HintKind::Sling;
        int piece = 0;
        float offset = 0.f;
        Source at;
    };

    /// A barrier across the road that the player's car arms by driving through it.
    /// `width` 0 means the full road; `lane` moves its centre to the right.
    struct ActiveWall {
        int piece = 0;
        float offset = 0.f;
        float width = 0.f;
        float lane = 0.f;
        Source at;
    };

    std::string fileName;

    /// The road's beginning on the ground (y is 0); the back wall stands just behind it.
    engine::Vec3 start{0.f, 0.f, 0.f};
    /// Quarter turns clockwise from +z: 0 north (+z), 1 east (+x), 2 south (-z), 3 west (-x).
    int heading = 0;
    /// Racing line to the face of either wall.
    float halfWidth = LevelRules::Defaults::HALF_WIDTH;
    std::vector<Piece> pieces;
    Source trackAt;

    CarStart player{LevelRules::Defaults::PLAYER_DISTANCE, 0.f, {}};
    /// The player's `Grappling._distanceForGrapPoint`.
    float playerReach = LevelRules::Defaults::REACH;

    std::vector<CarStart> bots;
    /// Every bot's `BotGrapplingSystem._distanceForGrapPoint`.
    float botReach = LevelRules::Defaults::REACH;
    /// Every bot's `BotMovement._rotationAngle`.
    float botWheelSpin = LevelRules::Defaults::BOT_WHEEL_SPIN;

    std::vector<Hint> hints;
    std::vector<ActiveWall> activeWalls;

    float runout = LevelRules::Defaults::RUNOUT;
    Source finishAt;

    /// The drift points popup's `_disableTime`.
    float popupHideTime = LevelRules::Defaults::POPUP_HIDE_TIME;

    /// Coins an attempt needs for one, two and three stars (rising; empty: the level
    /// gives no stars).
    std::vector<int> starCoins;
    Source starsAt;

    /// A track that ends in a dead end has no finish line.
    bool HasFinish() const { return pieces.empty() || pieces.back().kind != PieceKind::DeadEnd; }
};

}  // namespace content
