#include "content/level/TrackBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "content/level/GridMath.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using Sizes = LevelRules::Sizes;
using Kind = PieceKind;

// A piece's own frame: origin where the piece starts on the racing line, +z along its
// heading, +x toward the inside of its turn (to the right on pieces that do not turn).
// Walls and surfaces are written in it as rectangles [x0, x1] × [z0, z1].
struct Frame {
    Vec3 origin{0.f};
    // Counted in quarter turns: adding 1 turns right, adding 2 reverses.
    int heading = 0;
    int inward = 1;

    // With inward = -1 the x axis runs to the left, so Turn can write one set of coordinates for
    // both sides. Such a mirrored frame also reverses the winding of its points, which Surface
    // puts right.
    Vec3 Point(float x, float z) const {
        return origin + grid::AxisDirection(heading + inward) * x + grid::AxisDirection(heading) * z;
    }
};

struct Builder {
    const LevelDesc& desc;
    TrackLayout layout;
    float w = 0.f;
    float t = Sizes::WALL_THICKNESS;

    explicit Builder(const LevelDesc& d) : desc(d), w(d.halfWidth) {}

    // A box is symmetric about its centre, so the heading's yaw serves for mirrored frames too.
    // The centre at half the height puts the bottom face on y = 0.
    TrackLayout::Box RectBox(const Frame& f, float x0, float x1, float z0, float z1, float height) const {
        Vec3 c = f.Point((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
        c.y = height * 0.5f;
        return {c, Vec3{x1 - x0, height, z1 - z0}, grid::AxisYaw(f.heading)};
    }

    // The frame may point along any world axis or be mirrored, so the corner with the smaller
    // local x can have the larger world x; hence the min and max over both. Two opposite corners
    // are enough because frames turn by quarter turns only.
    void Grow(TrackLayout::RoadPiece& piece, const Frame& f, float x0, float x1, float z0, float z1) const {
        Vec3 a = f.Point(x0, z0), b = f.Point(x1, z1);
        piece.boundsMin = glm::min(piece.boundsMin, Vec2{std::min(a.x, b.x), std::min(a.z, b.z)});
        piece.boundsMax = glm::max(piece.boundsMax, Vec2{std::max(a.x, b.x), std::max(a.z, b.z)});
    }

    void Wall(TrackLayout::RoadPiece& piece, const Frame& f, float x0, float x1, float z0, float z1) {
        // Turn relies on this skip: with r = w = 5 the median of a u-turn would run from x = 5 to
        // 2 * 5 - 5 = 5, so no box is made and the bounds stay untouched. Inverted ranges are
        // dropped as well.
        if (x1 - x0 <= 1e-4f || z1 - z0 <= 1e-4f) return;
        layout.walls.push_back(RectBox(f, x0, x1, z0, z1, Sizes::WALL_HEIGHT));
        Grow(piece, f, x0, x1, z0, z1);
    }

    // A patch of road given by its four corners in the piece's frame, in either winding.
    void Surface(TrackLayout::RoadPiece& piece, const Frame& f, std::array<Vec2, 4> local) {
        TrackLayout::Quad quad;
        float area = 0.f;
        for (size_t i = 0; i < 4; ++i) quad.corners[i] = f.Point(local[i].x, local[i].y);
        for (size_t i = 0; i < 4; ++i) {
            const Vec3& a = quad.corners[i];
            const Vec3& b = quad.corners[(i + 1) % 4];
            // Shoelace sum over x and z, which gives twice the signed area. A value near zero
            // means a collapsed patch, such as a corner's trapezoid when r = w.
            area += a.x * b.z - b.x * a.z;
        }
        if (std::abs(area) <= 1e-4f) return;
        // Seen from above (+x right, +z up the page) clockwise has a negative signed area.
        if (area > 0.f) std::swap(quad.corners[1], quad.corners[3]);
        piece.surface.push_back(quad);
        for (const Vec2& c : local) Grow(piece, f, c.x, c.x, c.y, c.y);
    }

    void Surface(TrackLayout::RoadPiece& piece, const Frame& f, float x0, float x1, float z0, float z1) {
        Surface(piece, f, {Vec2{x0, z0}, Vec2{x0, z1}, Vec2{x1, z1}, Vec2{x1, z0}});
    }

    // A wall whose road-side face runs from a to b (frame coordinates) and whose thickness
    // lies toward `inside`. It leaves the piece's bounds alone: it stays within them.
    void SlantedWall(const Frame& f, Vec2 a, Vec2 b, Vec2 inside) {
        Vec3 wa = f.Point(a.x, a.y), wb = f.Point(b.x, b.y), wi = f.Point(inside.x, inside.y);
        Vec3 along = wb - wa;
        float length = glm::length(along);
        if (length <= 1e-4f) return;
        Vec3 normal{along.z / length, 0.f, -along.x / length};
        if (glm::dot(normal, wi - wa) < 0.f) normal = -normal;
        Vec3 c = (wa + wb) * 0.5f + normal * (t * 0.5f);
        c.y = Sizes::WALL_HEIGHT * 0.5f;
        float yaw = engine::Wrap360(engine::Degrees(std::atan2(along.x, along.z)));
        layout.walls.push_back({c, Vec3{t, Sizes::WALL_HEIGHT, length}, yaw});
    }

    void AddLinePoint(const Vec3& p, float distance, float yaw) {
        layout.racingLine.push_back({p, distance, engine::Wrap360(yaw)});
    }

    // Returns the frame where the next piece starts.
    Frame Straight(TrackLayout::RoadPiece& piece, const Frame& f, float length, bool closeEnd) {
        Wall(piece, f, -w - t, -w, 0.f, length);
        Wall(piece, f, w, w + t, 0.f, length);
        Surface(piece, f, -w, w, 0.f, length);
        // Starts at `length`, so the road stays open up to there, and spans the thickness of both
        // side walls to close the corners.
        if (closeEnd) Wall(piece, f, -w - t, w + t, length, length + t);
        Frame next = f;
        next.origin = f.Point(0.f, length);
        piece.endDistance = piece.startDistance + length;
        AddLinePoint(next.origin, piece.endDistance, grid::AxisYaw(f.heading));
        return next;
    }

    // The walls and surface of a corner; returns where its racing line leaves it.
    Vec3 CornerRoad(TrackLayout::RoadPiece& piece, const Frame& f, float r) {
        const float far = r + w;  // face of the outer wall across the turn
        Wall(piece, f, -w - t, -w, 0.f, far + t);
        Wall(piece, f, -w - t, r, far, far + t);
        // The inside is cut along the chord between where the two straights' inner walls
        // end: a square inner corner would stand (r - w) * 1.41 from the post and catch a
        // car swinging on an inner lane. The chord stays within r - w of the post, so the
        // road is at least w wide all round, and its ends sink into the straights' walls,
        // so the inside stays closed.
        SlantedWall(f, Vec2{w, 0.f}, Vec2{r, r - w}, Vec2{r, 0.f});
        Surface(piece, f, -w, w, 0.f, far);
        Surface(piece, f, {Vec2{w, 0.f}, Vec2{w, far}, Vec2{r, far}, Vec2{r, r - w}});
        return f.Point(r, r);
    }

    // The walls and surface of a u-turn; returns where its racing line leaves it.
    Vec3 UTurnRoad(TrackLayout::RoadPiece& piece, const Frame& f, float r) {
        const float far = r + w;
        Wall(piece, f, -w - t, -w, 0.f, far + t);
        Wall(piece, f, -w - t, 2.f * r + w + t, far, far + t);
        Wall(piece, f, 2.f * r + w, 2.f * r + w + t, 0.f, far + t);
        // The end of the median between the two straights; the post stands in it.
        Wall(piece, f, w, 2.f * r - w, -t, 0.f);
        Surface(piece, f, -w, 2.f * r + w, 0.f, far);
        return f.Point(2.f * r, 0.f);
    }

    // A turn of `piece.kind` around the post at `r` from the racing line, toward f.inward.
    Frame Turn(TrackLayout::RoadPiece& piece, const Frame& f, float r) {
        // The exit is exact (no sine noise), so the next piece starts on the grid.
        const Vec3 exit = piece.kind == Kind::UTurn ? UTurnRoad(piece, f, r) : CornerRoad(piece, f, r);
        piece.pivot = f.Point(r, 0.f);
        const float sweep = TurnDegrees(piece.kind);
        const float share = sweep / 180.f;  // of a half circle
        float startYaw = grid::AxisYaw(f.heading);
        int steps = std::max(1, static_cast<int>(std::lround(sweep / Sizes::ARC_STEP)));
        Vec3 arm = f.origin - piece.pivot;
        for (int i = 1; i <= steps; ++i) {
            float turn =
                static_cast<float>(piece.side) * sweep * static_cast<float>(i) / static_cast<float>(steps);
            Vec3 p = i == steps ? exit : piece.pivot + grid::RotateYaw(arm, turn);
            float along = r * engine::kPi * static_cast<float>(i) / static_cast<float>(steps) * share;
            AddLinePoint(p, piece.startDistance + along, startYaw + turn);
        }
        piece.endDistance = piece.startDistance + r * engine::kPi * share;
        Frame next;
        next.origin = exit;
        next.heading = grid::Quarter(f.heading + piece.side * TurnQuarters(piece.kind));
        return next;
    }

    // The piece begins without length. Kinds that never move endDistance, the start wall and the
    // dead end, are therefore passed over by PieceAt.
    TrackLayout::RoadPiece Begin(Kind kind, int index, const Frame& f, float distance) const {
        TrackLayout::RoadPiece piece;
        piece.kind = kind;
        piece.pieceIndex = index;
        piece.startDistance = distance;
        piece.endDistance = distance;
        piece.start = {f.origin, grid::AxisYaw(f.heading)};
        // Empty bounds: the first wall or surface sets them.
        piece.boundsMin = Vec2{std::numeric_limits<float>::infinity()};
        piece.boundsMax = Vec2{-std::numeric_limits<float>::infinity()};
        return piece;
    }

    // Moves the piece into the layout, so callers read its endDistance beforehand. A piece without
    // walls or surface, such as a straight of length 0, still has inverted infinite bounds here;
    // they shrink to its start point.
    void Finish(TrackLayout::RoadPiece& piece, const Frame& next) {
        piece.end = {next.origin, grid::AxisYaw(next.heading)};
        if (piece.boundsMin.x > piece.boundsMax.x) {
            piece.boundsMin = Vec2{piece.start.position.x, piece.start.position.z};
            piece.boundsMax = piece.boundsMin;
        }
        layout.road.push_back(std::move(piece));
    }

    // Returns, for each piece of the description, its index in layout.road.
    std::vector<int> Road() {
        Frame f;
        f.origin = Vec3{desc.start.x, 0.f, desc.start.z};
        f.heading = grid::Quarter(desc.heading);
        AddLinePoint(f.origin, 0.f, grid::AxisYaw(f.heading));

        TrackLayout::RoadPiece back = Begin(Kind::Start, -1, f, 0.f);
        Wall(back, f, -w - t, w + t, -t, 0.f);
        Finish(back, f);

        std::vector<int> roadIndex;
        float distance = 0.f;
        for (size_t i = 0; i < desc.pieces.size(); ++i) {
            const LevelDesc::Piece& p = desc.pieces[i];
            roadIndex.push_back(static_cast<int>(layout.road.size()));
            Frame next = f;
            TrackLayout::RoadPiece piece = Begin(Kind::Straight, static_cast<int>(i), f, distance);
            piece.kind = p.kind;
            if (IsTurn(p.kind)) {
                piece.side = p.side < 0 ? -1 : 1;
                piece.radius = std::max(1.f, p.radius);
                Frame inside = f;
                inside.inward = piece.side;
                next = Turn(piece, inside, piece.radius);
            } else if (p.kind == Kind::DeadEnd) {
                Wall(piece, f, -w - t, w + t, 0.f, t);
            } else {
                next = Straight(piece, f, std::max(0.f, p.length), false);
            }
            distance = piece.endDistance;
            Finish(piece, next);
            f = next;
            f.inward = 1;
            if (p.kind == Kind::DeadEnd) break;
        }
        layout.raceLength = distance;
        if (desc.HasFinish()) {
            TrackLayout::RoadPiece runout = Begin(Kind::Runout, -1, f, distance);
            Frame next = Straight(runout, f, desc.runout, true);
            distance = runout.endDistance;
            Finish(runout, next);
        }
        layout.endDistance = distance;
        return roadIndex;
    }

    // Needs the road and layout.endDistance in place, since PoseAt reads both. Width runs across
    // the road and depth along it.
    TrackLayout::Box AcrossBox(float distance, float lane, float width, float height, float depth) const {
        TrackLayout::Pose pose = layout.PoseAt(distance, lane);
        Vec3 c = pose.position;
        c.y = height * 0.5f;
        return {c, Vec3{width, height, depth}, pose.yaw};
    }

    void Posts() {
        for (const TrackLayout::RoadPiece& piece : layout.road) {
            if (!IsTurn(piece.kind)) continue;
            layout.posts.push_back({piece.pivot, Sizes::POST_RADIUS, Sizes::POST_HEIGHT, piece.pieceIndex});
        }
    }

    void Waypoints() {
        layout.waypoints.push_back({layout.road.front().start.position, 0.f, false, {}});
        const TrackLayout::RoadPiece* previous = nullptr;
        for (const TrackLayout::RoadPiece& piece : layout.road) {
            if (!IsTurn(piece.kind)) continue;
            if (previous != nullptr) {
                // Halfway, but never inside the stretch a bot's look-ahead sees from the exit.
                float stretch = piece.startDistance - previous->endDistance;
                float half = Sizes::TRIGGER_DEPTH * 0.5f;
                float along = std::max(stretch * 0.5f, LevelRules::Limits::EXIT_CLEARANCE);
                along = std::max(std::min(along, stretch - half), std::min(half, stretch * 0.5f));
                float d = previous->endDistance + along;
                TrackLayout::Waypoint wp;
                wp.distance = d;
                wp.hasTrigger = true;
                wp.trigger = AcrossBox(d, 0.f, 2.f * w, Sizes::TRIGGER_HEIGHT, Sizes::TRIGGER_DEPTH);
                wp.position = layout.PoseAt(d).position;
                layout.waypoints.push_back(wp);
            }
            previous = &piece;
        }
        layout.waypoints.push_back({layout.PoseAt(layout.raceLength).position, layout.raceLength, false, {}});
    }

    // Hints and active walls name a piece of the description and an offset from its start;
    // roadIndex turns that into a distance along the whole line. Entries whose piece was not built
    // are skipped.
    void Triggers(const std::vector<int>& roadIndex) {
        auto pieceStart = [&](int index) { return layout.road[roadIndex[index]].startDistance; };
        int count = static_cast<int>(roadIndex.size());
        for (const LevelDesc::Hint& h : desc.hints) {
            if (h.piece < 0 || h.piece >= count) continue;
            float d = pieceStart(h.piece) + h.offset;
            // The enum's numeric value becomes the hint id as it is, so renumbering the enum
            // changes the ids.
            layout.hints.push_back({static_cast<int>(h.kind), d,
                                    AcrossBox(d, 0.f, 2.f * w, Sizes::TRIGGER_HEIGHT, Sizes::TRIGGER_DEPTH)});
        }
        for (const LevelDesc::ActiveWall& a : desc.activeWalls) {
            if (a.piece < 0 || a.piece >= count) continue;
            float d = pieceStart(a.piece) + a.offset;
            // A width of 0 or less stands for the whole road.
            float width = a.width > 0.f ? a.width : 2.f * w;
            layout.activeWalls.push_back(
                {d, AcrossBox(d, a.lane, width, Sizes::WALL_HEIGHT, Sizes::ACTIVE_WALL_DEPTH)});
        }
    }

    void FinishLine() {
        if (!desc.HasFinish()) return;
        TrackLayout::Finish finish;
        finish.distance = layout.raceLength;
        finish.pose = layout.PoseAt(finish.distance);
        finish.line = AcrossBox(finish.distance, 0.f, 2.f * w, Sizes::FINISH_HEIGHT, Sizes::FINISH_DEPTH);
        float aside = w + t + Sizes::CRACKER_GAP;
        for (int s : {-1, 1}) {
            TrackLayout::Pose p = layout.PoseAt(finish.distance, static_cast<float>(s) * aside);
            p.yaw = engine::Wrap360(finish.pose.yaw - static_cast<float>(s) * 90.f);
            finish.crackers.push_back(p);
        }
        layout.finish = finish;
    }

    // PoseAt clamps the distances to the road but takes the lanes as given.
    void Starts() {
        layout.playerStart = layout.PoseAt(desc.player.distance, desc.player.lane);
        for (const LevelDesc::CarStart& bot : desc.bots)
            layout.botStarts.push_back(layout.PoseAt(bot.distance, bot.lane));
    }

    // Covers the bounds of the whole road plus a margin. The Vec2 bounds keep world z in .y, and
    // the centre half a thickness below zero puts the top face at y = 0.
    void Ground() {
        Vec2 lo = layout.road.front().boundsMin, hi = layout.road.front().boundsMax;
        for (const TrackLayout::RoadPiece& piece : layout.road) {
            lo = glm::min(lo, piece.boundsMin);
            hi = glm::max(hi, piece.boundsMax);
        }
        lo -= Vec2{Sizes::GROUND_MARGIN};
        hi += Vec2{Sizes::GROUND_MARGIN};
        layout.ground.center =
            Vec3{(lo.x + hi.x) * 0.5f, -Sizes::GROUND_THICKNESS * 0.5f, (lo.y + hi.y) * 0.5f};
        layout.ground.size = Vec3{hi.x - lo.x, Sizes::GROUND_THICKNESS, hi.y - lo.y};
        layout.ground.yaw = 0.f;
    }
};

}  // namespace

TrackLayout BuildTrackLayout(const LevelDesc& desc) {
    Builder b(desc);
    b.layout.halfWidth = desc.halfWidth;
    // Must come first: the steps below read the road, raceLength or endDistance it sets.
    std::vector<int> roadIndex = b.Road();
    b.Posts();
    b.Waypoints();
    b.Triggers(roadIndex);
    b.FinishLine();
    b.Starts();
    b.Ground();
    // A member is not moved implicitly on return, so without std::move the whole layout would be
    // copied.
    return std::move(b.layout);
}

}  // namespace content
