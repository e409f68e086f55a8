#pragma once
#include <array>
#include <optional>
#include <vector>

#include "content/level/PieceKinds.h"
#include "engine/core/Math.h"

namespace content {

/// The geometry of one level's track, computed from a LevelDesc by BuildTrackLayout: pure
/// data, no engine objects. World units; +y up, +z forward, +x right; yaws in degrees in
/// [0, 360), a positive yaw turning +z toward +x. The ground's top face is y = 0.
///
/// What the scene builder makes of each list (tags and layers are the game's own):
///   walls        static box colliders with a mesh, tag "Wall"
///   posts        grapple points: tag "GrapPoint", collider and mesh on layer 3
///   waypoints    the waypoint system's chain in this order; those with a trigger become
///                trigger objects tagged "Waypoint" carrying a Waypoint component
///   hints        trigger objects with a hint component (its id below), on the layer only
///                the player's car meets
///   activeWalls  trigger objects with an active-wall component
///   finish       the line: a trigger tagged "Finish"; crackers: emitters tagged "Cracker"
///   road         drawn surface only; the ground box carries the collider the cars stand on
struct TrackLayout {
    /// A box standing on the ground: its bottom face is y = 0, so center.y = size.y / 2.
    /// size.x runs across, size.z along the box's own forward axis, which `yaw` turns from +z.
    struct Box {
        engine::Vec3 center{0.f};
        engine::Vec3 size{0.f};
        float yaw = 0.f;
    };

    /// A flat convex patch on y = 0, its four corners clockwise seen from above.
    struct Quad {
        std::array<engine::Vec3, 4> corners;
    };

    /// A point on the ground and a heading.
    struct Pose {
        engine::Vec3 position{0.f};
        float yaw = 0.f;
    };

    /// One stretch of road, in driving order. The racing line runs from `start` to `end`;
    /// on corners it is the arc of `radius` around `pivot`, the grapple post.
    struct RoadPiece {
        PieceKind kind = PieceKind::Straight;
        /// Index into LevelDesc::pieces; -1 for the start wall and the run-out.
        int pieceIndex = -1;
        /// +1 turns right, -1 left, 0 does not turn.
        int side = 0;
        float radius = 0.f;
        float startDistance = 0.f;
        float endDistance = 0.f;
        Pose start;
        Pose end;
        engine::Vec3 pivot{0.f};
        /// Flat convex quads that cover the drivable surface: one rectangle on straights and
        /// u-turns; on a corner a rectangle along the incoming lanes and a trapezoid whose
        /// slanted edge follows the slanted inner wall.
        std::vector<Quad> surface;
        /// World x/z bounds of the piece with its walls (x in .x, z in .y), for overlap tests.
        engine::Vec2 boundsMin{0.f};
        engine::Vec2 boundsMax{0.f};
    };

    /// A sample of the racing line. `distance` is the true length along the line from the
    /// start point (on corners the arc length, a little more than the chords' sum).
    struct LinePoint {
        engine::Vec3 position{0.f};
        float distance = 0.f;
        float yaw = 0.f;
    };

    /// A grapple post: `position` is the foot of the post (its object's position).
    struct Post {
        engine::Vec3 position{0.f};
        float radius = 0.f;
        float height = 0.f;
        /// The corner it belongs to: index into LevelDesc::pieces.
        int pieceIndex = 0;
    };

    /// An entry of the waypoint chain. The first is the start point and the last the finish
    /// line (or the dead end), both without a trigger; between them one trigger between
    /// each two consecutive corners.
    struct Waypoint {
        engine::Vec3 position{0.f};
        float distance = 0.f;
        bool hasTrigger = false;
        Box trigger;
    };

    struct Hint {
        /// The hint component's `_hintId`: 1 push, 2 sling.
        int hintId = 0;
        float distance = 0.f;
        Box trigger;
    };

    struct ActiveWall {
        float distance = 0.f;
        Box box;
    };

    struct Finish {
        float distance = 0.f;
        /// On the racing line, facing the driving direction.
        Pose pose;
        Box line;
        /// Confetti emitters beside the line, each facing the road.
        std::vector<Pose> crackers;
    };

    float halfWidth = 0.f;
    std::vector<LinePoint> racingLine;
    std::vector<RoadPiece> road;
    std::vector<Box> walls;
    std::vector<Post> posts;
    std::vector<Waypoint> waypoints;
    std::vector<Hint> hints;
    std::vector<ActiveWall> activeWalls;
    /// Missing when the track ends in a dead end.
    std::optional<Finish> finish;
    Pose playerStart;
    std::vector<Pose> botStarts;
    /// One slab under everything: its top face is y = 0 (center.y = -size.y / 2).
    Box ground;
    /// Length of the race: to the finish line, or to the dead end.
    float raceLength = 0.f;
    /// Length of the racing line to the end of the road (the run-out's end wall).
    float endDistance = 0.f;

    /// The point `distance` along the racing line (clamped to it), moved `lane` units to the
    /// right of the line, with the line's heading there.
    Pose PoseAt(float distance, float lane = 0.f) const;
    /// The road piece that holds `distance`: the first one whose span contains it, skipping
    /// the pieces without length; nullptr outside the road.
    const RoadPiece* PieceAt(float distance) const;
};

}  // namespace content
