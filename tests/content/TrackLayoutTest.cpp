/*
 * Builds track layouts from level files and inline text and checks their geometry: posts, road
 * surface, racing line, walls, waypoints, starts and finish. Some tests compare one fixture with
 * figures worked out by hand, while the EveryTrack suite holds each good track to rules that do
 * not depend on its shape. The tests at the end go through ParseLevel or CheckLevel and look for
 * the message of one particular refusal. Distances run along the racing line from the start, and
 * the ground is the x-z plane at y = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>
#include <utility>

#include "LevelTestSupport.h"
#include "content/level/GridMath.h"
#include "content/level/LevelChecks.h"

using namespace content;
using namespace tether::test;
using engine::Vec3;
using Kind = PieceKind;

namespace {

// Yaw 0 points along +z and yaw 90 along +x, so a growing yaw turns clockwise seen from above,
// which is a right turn.
Vec3 YawDir(float yaw) {
    return {std::sin(engine::Radians(yaw)), 0.f, std::cos(engine::Radians(yaw))};
}

// The cross product of the line's direction and the offset, divided by the direction's length;
// height is ignored. The line runs on past both points, which must differ on the ground or the
// division is by zero. For p (12, 80) and the line from (0, 0) to (0, 80): |0 * 80 - 80 * 12| / 80
// = 12.
float DistanceToLine(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 d = b - a, v = p - a;
    return std::abs(d.x * v.z - d.z * v.x) / std::hypot(d.x, d.z);
}

// Ground distance from a point to a box's footprint (0 inside).
float DistanceToBox(const Vec3& p, const TrackLayout::Box& box) {
    // The box's own axes: size.z runs along its yaw and size.x across it. Each projected offset
    // loses half the size and stops at 0, so a point beside a face measures straight to it and a
    // point off a corner gets the diagonal of both gaps.
    Vec3 along = YawDir(box.yaw), across{along.z, 0.f, -along.x};
    Vec3 v = p - box.center;
    float u = std::max(0.f, std::abs(v.x * across.x + v.z * across.z) - box.size.x * 0.5f);
    float w = std::max(0.f, std::abs(v.x * along.x + v.z * along.z) - box.size.z * 0.5f);
    return std::hypot(u, w);
}

// Every good track: the fixtures that load and the six levels.
std::vector<std::string> GoodTracks() {
    // These paths become the parameters of EveryTrack, so a file added here is held to all of that
    // suite's rules.
    std::vector<std::string> paths;
    for (const char* f :
         {"one_corner.toml", "s_bend.toml", "u_turn.toml", "wall_ahead.toml", "push_hint.toml"})
        paths.push_back(FixturePath(f));
    for (int n = 1; n <= 6; ++n) paths.push_back(LevelPath(n));
    return paths;
}

// Each test builds its own layout. If the file is refused, MustLoad records the failure and a
// layout is still built, from an empty LevelDesc.
class EveryTrack : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        desc = MustLoad(GetParam());
        layout = BuildTrackLayout(desc);
    }
    LevelDesc desc;
    TrackLayout layout;
};

TEST(TrackGeometry, OneCornerPostStandsRadiusFromBothCentreLines) {
    LevelDesc desc = MustLoad(FixturePath("one_corner.toml"));
    TrackLayout layout = BuildTrackLayout(desc);
    ASSERT_EQ(layout.posts.size(), 1u);
    const Vec3 post = layout.posts[0].position;
    // North from the origin for 80, then right: the post is r to the right of the first
    // straight's line and r short of the second's.
    EXPECT_NEAR(post.x, 12.f, 1e-4f);
    EXPECT_NEAR(post.z, 80.f, 1e-4f);
    EXPECT_FLOAT_EQ(post.y, 0.f);
    EXPECT_NEAR(DistanceToLine(post, {0, 0, 0}, {0, 0, 80}), 12.f, 1e-4f);
    EXPECT_NEAR(DistanceToLine(post, {12, 0, 92}, {72, 0, 92}), 12.f, 1e-4f);
    // road[0] is the start piece, so the file's pieces begin at road[1]: the corner is road[2] and
    // the straight after it road[3].
    const TrackLayout::RoadPiece& exit = layout.road[3];
    EXPECT_NEAR(exit.start.position.x, 12.f, 1e-4f);
    EXPECT_NEAR(exit.start.position.z, 92.f, 1e-4f);
    EXPECT_FLOAT_EQ(exit.start.yaw, 90.f);
    // The corner counts by its arc, not its chord: 80 + 18.85 + 60 = 158.85.
    EXPECT_NEAR(layout.raceLength, 80.f + 12.f * engine::kPi / 2.f + 60.f, 1e-3f);
}

// Every kind a level file can write, written after a straight: it loads as that kind, turns
// the road by its degrees in both directions, and has a post exactly when it is a turn.
TEST(PieceKinds, EveryWrittenKindLoadsAndTurnsByItsDegrees) {
    for (const PieceKindInfo& row : kPieceKinds) {
        // A kind without a key cannot be written in a file, so there is nothing to parse.
        if (row.key.empty()) continue;
        for (int side : {1, -1}) {
            // Only a turn takes a side; the other kinds run once, as side 1.
            if (!row.isTurn && side < 0) continue;
            SCOPED_TRACE(std::string(row.key) + (side > 0 ? " right" : " left"));
            std::string piece = std::string(row.key) + " = ";
            if (row.isTurn)
                piece += side > 0 ? "\"right\", radius = 14" : "\"left\", radius = 14";
            else if (row.kind == Kind::DeadEnd)
                piece += "true";
            else
                piece += "50";
            // A dead end closes the road and so must come last; each other kind is followed by a
            // straight.
            const bool closes = row.kind == Kind::DeadEnd;
            LevelDesc desc = MustParse("[track]\npieces = [{ straight = 80 }, { " + piece + " }" +
                                       (closes ? "" : ", { straight = 60 }") + "]\n");
            ASSERT_EQ(desc.pieces.size(), closes ? 2u : 3u);
            EXPECT_EQ(desc.pieces[1].kind, row.kind);
            EXPECT_EQ(IsTurn(desc.pieces[1].kind), row.isTurn);
            TrackLayout layout = BuildTrackLayout(desc);
            const TrackLayout::RoadPiece& road = layout.road[2];
            EXPECT_EQ(road.kind, row.kind);
            const float turned = engine::DeltaAngle(road.start.yaw, road.end.yaw);
            // Left counts as negative: a 90 degree turn to the left expects -90.
            const float expected = static_cast<float>(side) * row.turnDegrees;
            // A half turn reads as -180 either way round.
            EXPECT_NEAR(std::abs(turned), std::abs(expected), 1e-3f);
            if (row.turnDegrees < 180.f) {
                EXPECT_NEAR(turned, expected, 1e-3f);
            }
            ASSERT_EQ(layout.posts.size(), row.isTurn ? 1u : 0u);
            if (row.isTurn) {
                // The road leaves the turn where its entry, swung round the post, comes out.
                const Vec3 post = layout.posts[0].position;
                const Vec3 exit = post + grid::RotateYaw(road.start.position - post, expected);
                EXPECT_NEAR(glm::distance(exit, road.end.position), 0.f, 1e-3f);
                // Arc length is the radius times the angle in radians: 21.99 for 90 degrees, 43.98
                // for 180.
                EXPECT_NEAR(road.endDistance - road.startDistance, 14.f * engine::Radians(row.turnDegrees),
                            1e-3f);
            }
        }
    }
}

TEST(TrackGeometry, UTurnPostCentresTheHalfCircle) {
    TrackLayout layout = BuildTrackLayout(MustLoad(FixturePath("u_turn.toml")));
    ASSERT_EQ(layout.posts.size(), 1u);
    const TrackLayout::RoadPiece& in = layout.road[1];
    const TrackLayout::RoadPiece& out = layout.road[3];
    const Vec3 post = layout.posts[0].position;
    EXPECT_NEAR(DistanceToLine(post, in.start.position, in.end.position), 14.f, 1e-4f);
    EXPECT_NEAR(DistanceToLine(post, out.start.position, out.end.position), 14.f, 1e-4f);
    // A half circle sets the two straights two radii apart, 2 * 14 = 28, running in opposite
    // directions.
    EXPECT_NEAR(DistanceToLine(out.start.position, in.start.position, in.end.position), 28.f, 1e-4f);
    EXPECT_FLOAT_EQ(out.start.yaw, 180.f);
    // The half circle begins where the incoming straight ends, so its centre is level with that
    // point.
    EXPECT_NEAR(post.z, in.end.position.z, 1e-4f);
}

TEST_P(EveryTrack, EveryPostStandsRadiusFromTheLinesBeforeAndAfterItsTurn) {
    // The first and last pieces are left out because a turn is measured against the pieces on both
    // sides of it.
    for (size_t i = 1; i + 1 < layout.road.size(); ++i) {
        const TrackLayout::RoadPiece& turn = layout.road[i];
        if (!IsTurn(turn.kind)) continue;
        const TrackLayout::RoadPiece& before = layout.road[i - 1];
        const TrackLayout::RoadPiece& after = layout.road[i + 1];
        // One unit along the yaw from a piece's start gives a second point on its line. For the
        // line before the turn this needs a straight whose length is not 1, or the two points
        // would coincide.
        Vec3 beforeEnd = before.start.position + YawDir(before.start.yaw);
        Vec3 afterEnd = after.start.position + YawDir(after.start.yaw);
        EXPECT_NEAR(DistanceToLine(turn.pivot, turn.start.position, beforeEnd), turn.radius, 1e-3f) << i;
        EXPECT_NEAR(DistanceToLine(turn.pivot, after.start.position, afterEnd), turn.radius, 1e-3f) << i;
        // On the inside of the turn.
        Vec3 right{std::cos(engine::Radians(turn.start.yaw)), 0.f,
                   -std::sin(engine::Radians(turn.start.yaw))};
        // Positive when the post lies to the right of travel at the turn's entry. turn.side must
        // have the same sign, so the product is above 0 for both directions. The distance checks
        // above would also pass with the post on the outside.
        float side = glm::dot(turn.pivot - turn.start.position, right);
        EXPECT_GT(side * static_cast<float>(turn.side), 0.f) << i;
    }
}

TEST_P(EveryTrack, RacingLineRunsOnTheArcAroundEachPost) {
    ASSERT_FALSE(layout.racingLine.empty());
    EXPECT_EQ(layout.racingLine.front().position, layout.road.front().start.position);
    // Compared with endDistance, not raceLength: the line also covers the run-out behind a finish.
    EXPECT_FLOAT_EQ(layout.racingLine.back().distance, layout.endDistance);
    for (size_t i = 1; i < layout.racingLine.size(); ++i) {
        const auto& a = layout.racingLine[i - 1];
        const auto& b = layout.racingLine[i];
        EXPECT_GT(b.distance, a.distance);
        // The true length along the line is never shorter than the chord.
        EXPECT_GE(b.distance - a.distance + 1e-3f, glm::distance(a.position, b.position));
    }
    for (const TrackLayout::RoadPiece& piece : layout.road) {
        if (!IsTurn(piece.kind)) continue;
        for (const auto& p : layout.racingLine) {
            // Both ends of the turn count as part of it, since the arc is a radius away from the
            // pivot there too.
            if (p.distance < piece.startDistance || p.distance > piece.endDistance) continue;
            EXPECT_NEAR(glm::distance(p.position, piece.pivot), piece.radius, 1e-3f);
            // The line's stored points and PoseAt must describe the same path, because the tests
            // that step by distance rely on PoseAt alone.
            EXPECT_NEAR(glm::distance(layout.PoseAt(p.distance).position, p.position), 0.f, 1e-3f);
        }
    }
}

TEST_P(EveryTrack, WallsStandAtLeastHalfWidthFromTheRacingLine) {
    const float w = desc.halfWidth;
    // Walls also close the road at its ends, and within w of an end such a wall is rightly nearer
    // than w. The steps therefore start and stop w short of the ends.
    for (float s = w; s <= layout.endDistance - w; s += 0.5f) {
        Vec3 p = layout.PoseAt(s).position;
        for (const TrackLayout::Box& wall : layout.walls) {
            ASSERT_GE(DistanceToBox(p, wall), w - 1e-3f) << "at distance " << s;
        }
    }
}

// Signed area of the turn a -> b -> c seen from above: negative when clockwise.
float Turn(const Vec3& a, const Vec3& b, const Vec3& c) {
    // This is twice the triangle's area, which is enough because the callers use only the sign and
    // a small tolerance. For a (0, 0), b (0, 1), c (1, 1) in x and z: 0 * 1 - 1 * 1 = -1, a right
    // turn.
    return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

// Inside means on or to the right of all four edges, which works only for a convex quad listed
// clockwise; RoadSurfaceCoversEveryLane checks that before it calls this. The tolerance lets a
// point on the seam between two quads count.
bool InQuad(const Vec3& p, const TrackLayout::Quad& q) {
    for (size_t i = 0; i < 4; ++i)
        if (Turn(q.corners[i], q.corners[(i + 1) % 4], p) > 1e-3f) return false;
    return true;
}

TEST_P(EveryTrack, RoadSurfaceCoversEveryLane) {
    const float w = desc.halfWidth;
    for (const TrackLayout::RoadPiece& piece : layout.road) {
        for (const TrackLayout::Quad& q : piece.surface) {
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ(q.corners[i].y, 0.f);
                // Three corners in a row must turn right from each of the four positions. A result
                // of 0, from repeated corners or corners in one line, fails as well.
                EXPECT_LT(Turn(q.corners[i], q.corners[(i + 1) % 4], q.corners[(i + 2) % 4]), 0.f)
                    << "not convex and clockwise";
            }
        }
    }
    for (float s = 0.25f; s < layout.endDistance; s += 0.5f) {
        // Lanes start 0.05 inside the road's edge, so rounding on the border itself decides
        // nothing. With a half width of 8 they run from -7.95 to 7.55.
        for (float lane = -w + 0.05f; lane < w; lane += 0.5f) {
            Vec3 p = layout.PoseAt(s, lane).position;
            bool covered = false;
            for (const TrackLayout::RoadPiece& piece : layout.road)
                for (const TrackLayout::Quad& q : piece.surface) covered = covered || InQuad(p, q);
            ASSERT_TRUE(covered) << "no road under distance " << s << " lane " << lane;
        }
    }
}

// Floods the ground from the player's start with walls as obstacles: the flood must stay
// on the track (never reach the ground's edge) and reach the whole racing line.
TEST_P(EveryTrack, WallsSealTheTrack) {
    constexpr float kCell = 0.5f;
    const TrackLayout::Box& g = layout.ground;
    const float x0 = g.center.x - g.size.x * 0.5f, z0 = g.center.z - g.size.z * 0.5f;
    // One extra cell on each axis keeps the ground's far edge inside the grid.
    const int nx = static_cast<int>(g.size.x / kCell) + 1, nz = static_cast<int>(g.size.z / kCell) + 1;
    // Both grids are flat and indexed x * nz + z; the marking, the flood and the final check must
    // all use that order.
    std::vector<char> blocked(static_cast<size_t>(nx) * nz, 0), seen(blocked.size(), 0);
    auto cellOf = [&](const Vec3& p) {
        return std::pair<int, int>{static_cast<int>((p.x - x0) / kCell),
                                   static_cast<int>((p.z - z0) / kCell)};
    };
    for (const TrackLayout::Box& wall : layout.walls) {
        // Half the box's diagonal covers it at any yaw, and one more cell makes up for the
        // rounding in cellOf. Only cells in that square are tested against this wall.
        float reach = std::hypot(wall.size.x, wall.size.z) * 0.5f + kCell;
        auto [ax, az] = cellOf(wall.center - Vec3{reach, 0, reach});
        auto [bx, bz] = cellOf(wall.center + Vec3{reach, 0, reach});
        for (int x = std::max(0, ax); x <= std::min(nx - 1, bx); ++x) {
            for (int z = std::max(0, az); z <= std::min(nz - 1, bz); ++z) {
                Vec3 c{x0 + (x + 0.5f) * kCell, 0.f, z0 + (z + 0.5f) * kCell};
                // The limit, 0.375, is a little more than half a cell's diagonal, 0.354, so each
                // cell that the wall touches is blocked. With a smaller limit a thin slanted wall
                // could leave holes for the flood.
                if (DistanceToBox(c, wall) <= kCell * 0.75f) blocked[static_cast<size_t>(x) * nz + z] = 1;
            }
        }
    }
    std::queue<std::pair<int, int>> open;
    auto start = cellOf(layout.playerStart.position);
    open.push(start);
    // Cells are marked when they are queued, not when they are taken out, so none is queued twice.
    seen[static_cast<size_t>(start.first) * nz + start.second] = 1;
    while (!open.empty()) {
        auto [x, z] = open.front();
        open.pop();
        // Reaching the outermost cells means that the walls have a gap. Stopping here also keeps x
        // + dx and z + dz inside the grid below.
        ASSERT_TRUE(x > 0 && z > 0 && x < nx - 1 && z < nz - 1) << "the road leaks at cell " << x << "," << z;
        // Four neighbours only: a diagonal step could slip between two blocked cells that touch at
        // a corner.
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            size_t k = static_cast<size_t>(x + dx) * nz + (z + dz);
            if (blocked[k] || seen[k]) continue;
            seen[k] = 1;
            open.push({x + dx, z + dz});
        }
    }
    // The first and last unit are left out, since cells close to the end walls may be blocked.
    for (float s = 1.f; s < layout.endDistance - 1.f; s += 1.f) {
        auto [x, z] = cellOf(layout.PoseAt(s).position);
        ASSERT_TRUE(seen[static_cast<size_t>(x) * nz + z]) << "racing line cut off at distance " << s;
    }
}

TEST_P(EveryTrack, WaypointsRunFromStartToFinishWithOneTriggerBetweenTurns) {
    size_t turns = 0;
    for (const auto& piece : layout.road) turns += IsTurn(piece.kind);
    // One waypoint at each end of the race and one between each two successive turns: 2 turns give
    // 3, and 1 turn gives 2. The max keeps both ends on a track without turns, where turns + 1
    // would give only 1.
    ASSERT_EQ(layout.waypoints.size(), std::max<size_t>(turns, 1) + 1);
    EXPECT_EQ(layout.waypoints.front().position, layout.road.front().start.position);
    EXPECT_FALSE(layout.waypoints.front().hasTrigger);
    EXPECT_FALSE(layout.waypoints.back().hasTrigger);
    EXPECT_FLOAT_EQ(layout.waypoints.back().distance, layout.raceLength);
    // Pointers into layout.road, so that vector must not change while they are in use.
    std::vector<const TrackLayout::RoadPiece*> turnPieces;
    for (const auto& piece : layout.road)
        if (IsTurn(piece.kind)) turnPieces.push_back(&piece);
    for (size_t i = 1; i + 1 < layout.waypoints.size(); ++i) {
        const auto& wp = layout.waypoints[i];
        EXPECT_TRUE(wp.hasTrigger);
        EXPECT_GT(wp.distance, layout.waypoints[i - 1].distance);
        // Between turn i-1 and turn i, out of a drifting bot's sight of the exit.
        EXPECT_GE(wp.distance - turnPieces[i - 1]->endDistance, 40.f + LevelRules::Sizes::TRIGGER_DEPTH);
        EXPECT_LT(wp.distance, turnPieces[i]->startDistance);
        EXPECT_NEAR(glm::distance(wp.position, layout.PoseAt(wp.distance).position), 0.f, 1e-3f);
        EXPECT_FLOAT_EQ(wp.trigger.size.x, 2.f * desc.halfWidth);
    }
}

TEST_P(EveryTrack, StartsStandWhereTheFileSays) {
    TrackLayout::Pose p = layout.PoseAt(desc.player.distance, desc.player.lane);
    // Compared exactly, so the start has to come out the same as PoseAt to the last bit, not just
    // close to it.
    EXPECT_EQ(layout.playerStart.position, p.position);
    EXPECT_FLOAT_EQ(layout.playerStart.yaw, p.yaw);
    // Fatal, because the loop indexes botStarts by the bots of the file.
    ASSERT_EQ(layout.botStarts.size(), desc.bots.size());
    for (size_t i = 0; i < desc.bots.size(); ++i)
        EXPECT_EQ(layout.botStarts[i].position,
                  layout.PoseAt(desc.bots[i].distance, desc.bots[i].lane).position);
}

INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrack, ::testing::ValuesIn(GoodTracks()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the directory and extension go and dashes become
                             // underscores: ".../level_3.toml" gives "level_3". Two files that
                             // differ only in directory or extension would clash.
                             std::string name = info.param.substr(info.param.find_last_of('/') + 1);
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(TrackGeometry, SBendWaypointsInDrivingOrder) {
    TrackLayout layout = BuildTrackLayout(MustLoad(FixturePath("s_bend.toml")));
    ASSERT_EQ(layout.waypoints.size(), 3u);
    EXPECT_EQ(layout.waypoints[0].position, Vec3(10.f, 0.f, -20.f));
    // Exit of the left corner, then the larger of half the 100-unit straight and 45.
    float exit = 70.f + 13.f * engine::kPi / 2.f;
    // The road leaves (10, -20) along +x. After 70 units and a left corner of radius 13 it is at
    // (93, -7) heading along +z, and 50 more units give (93, 43). The distance is 70 + 20.42 + 50
    // = 140.42.
    EXPECT_NEAR(layout.waypoints[1].distance, exit + 50.f, 1e-3f);
    EXPECT_NEAR(layout.waypoints[1].position.x, 10.f + 70.f + 13.f, 1e-3f);
    EXPECT_NEAR(layout.waypoints[1].position.z, -20.f + 13.f + 50.f, 1e-3f);
    ASSERT_TRUE(layout.finish.has_value());
    EXPECT_EQ(layout.waypoints[2].position, layout.finish->pose.position);
}

TEST(TrackGeometry, FinishHasItsLineConfettiAndRunout) {
    LevelDesc desc = MustLoad(FixturePath("one_corner.toml"));
    TrackLayout layout = BuildTrackLayout(desc);
    ASSERT_TRUE(layout.finish.has_value());
    const TrackLayout::Finish& f = *layout.finish;
    EXPECT_FLOAT_EQ(f.distance, layout.raceLength);
    EXPECT_FLOAT_EQ(layout.endDistance, layout.raceLength + desc.runout);
    EXPECT_FLOAT_EQ(f.line.size.x, 2.f * desc.halfWidth);
    EXPECT_FLOAT_EQ(f.line.yaw, 90.f);
    ASSERT_EQ(f.crackers.size(), 2u);
    for (const TrackLayout::Pose& c : f.crackers) {
        // The road heads along +x here, so a cracker beside it differs from the finish only in z.
        Vec3 off = c.position - f.pose.position;
        EXPECT_NEAR(std::abs(off.z),
                    desc.halfWidth + LevelRules::Sizes::WALL_THICKNESS + LevelRules::Sizes::CRACKER_GAP,
                    1e-3f);
        EXPECT_NEAR(off.x, 0.f, 1e-3f);
        // Facing the road.
        EXPECT_LT(glm::dot(YawDir(c.yaw), off), -0.99f * glm::length(off));
    }
    // The run-out ends in a wall across the road.
    Vec3 end = layout.PoseAt(layout.endDistance).position;
    // A distance of 0 means that the point lies in the wall's footprint or against it, so the road
    // stops right at the wall.
    bool closed = std::any_of(layout.walls.begin(), layout.walls.end(),
                              [&](const TrackLayout::Box& w) { return DistanceToBox(end, w) < 1e-3f; });
    EXPECT_TRUE(closed);
}

TEST(TrackGeometry, DeadEndClosesTheRoadWithoutFinish) {
    TrackLayout layout = BuildTrackLayout(MustLoad(FixturePath("wall_ahead.toml")));
    EXPECT_FALSE(layout.finish.has_value());
    // No run-out follows a dead end, so both lengths stop at 60.
    EXPECT_FLOAT_EQ(layout.raceLength, 60.f);
    EXPECT_FLOAT_EQ(layout.endDistance, 60.f);
    // The start and the closed end still get a waypoint each, although there is no finish.
    EXPECT_EQ(layout.waypoints.size(), 2u);
    EXPECT_EQ(layout.road.back().kind, Kind::DeadEnd);
    // The road ends at z = 60, so the wall is centred half a unit beyond it, in the middle of the
    // road and at least 16 wide.
    bool across = std::any_of(layout.walls.begin(), layout.walls.end(), [](const TrackLayout::Box& w) {
        return std::abs(w.center.z - 60.5f) < 1e-3f && std::abs(w.center.x) < 1e-3f && w.size.x >= 16.f;
    });
    EXPECT_TRUE(across);
}

TEST(TrackGeometry, PushHintTriggerSpansTheRoad) {
    LevelDesc desc = MustLoad(FixturePath("push_hint.toml"));
    TrackLayout layout = BuildTrackLayout(desc);
    ASSERT_EQ(layout.hints.size(), 1u);
    EXPECT_EQ(layout.hints[0].hintId, 1);
    EXPECT_FLOAT_EQ(layout.hints[0].distance, 40.f);
    // The road heads along +z from the origin, so distance 40 is z = 40. The centre is at half of
    // TRIGGER_HEIGHT, so that a box of that height stands on the ground.
    EXPECT_EQ(layout.hints[0].trigger.center, Vec3(0.f, LevelRules::Sizes::TRIGGER_HEIGHT * 0.5f, 40.f));
    EXPECT_FLOAT_EQ(layout.hints[0].trigger.size.x, 2.f * desc.halfWidth);
}

// One road written as the inside of the pieces array, without its brackets.
struct CrossingCase {
    const char* name;
    const char* pieces;
    bool crosses;
};

class Crossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossings, AreFoundBetweenPiecesThatDoNotFollowEachOther) {
    std::string text = std::string("[track]\npieces = [") + GetParam().pieces + "]\n";
    auto result = ParseLevel(text, "t.toml");
    bool refused = std::holds_alternative<LoadError>(result);
    std::string message = refused ? std::get<LoadError>(result).ToString() : "";
    // Only the message about running into itself counts: a level refused for another reason is
    // taken as not crossing, and its message is printed if the case fails.
    EXPECT_EQ(refused && message.find("runs into itself") != std::string::npos, GetParam().crosses)
        << message;
}

// With equal radii, ClosedSquare's four equal sides lead back to the start point. UTurnsSameWay
// goes up 60, down 50 and turns left again, which brings it back onto its first straight at z =
// 10. UTurnSerpentine turns the other way the second time, so its three straights lie side by side
// at x = 0, -16 and -32. Staircase only moves away from where it began.
INSTANTIATE_TEST_SUITE_P(
    Tracks, Crossings,
    ::testing::Values(
        CrossingCase{"ClosedSquare",
                     "{straight=60},{corner=\"right\"},{straight=60},{corner=\"right\"},{straight=60},"
                     "{corner=\"right\"},{straight=60},{corner=\"right\"},{straight=60}",
                     true},
        CrossingCase{"UTurnsSameWay",
                     "{straight=60},{uturn=\"left\"},{straight=50},{uturn=\"left\"},{straight=80}", true},
        CrossingCase{
            "UTurnSerpentine",
            "{straight=60},{uturn=\"left\",radius=8},{straight=50},{uturn=\"right\",radius=8},{straight=60}",
            false},
        CrossingCase{"Staircase",
                     "{straight=60},{corner=\"right\"},{straight=50},{corner=\"left\"},{straight=50},"
                     "{corner=\"right\"},{straight=50}",
                     false}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST(TrackGeometry, APostReachingIntoAnotherPieceIsRefused) {
    // The post of the corner is moved by hand to just behind the wall behind the start, its
    // edge a little into that piece's bounds or a little clear of them: the checks keep the
    // whole post, as big as the scene builds it, off the other pieces.
    const float r = LevelRules::Sizes::POST_RADIUS;
    // The post's edge ends up 0.05 inside the bounds for the first pair and 0.05 clear of them for
    // the second, so the limit is pinned from both sides.
    for (const auto& [gap, refused] : {std::pair{r - 0.05f, true}, std::pair{r + 0.05f, false}}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        LevelDesc desc = MustLoad(FixturePath("one_corner.toml"));
        TrackLayout layout = BuildTrackLayout(desc);
        ASSERT_EQ(layout.posts.size(), 1u);
        const TrackLayout::RoadPiece& start = layout.road.front();
        ASSERT_EQ(start.kind, Kind::Start);
        // The bounds are flat, and their y stands for the world's z, so this is measured from the
        // piece's rear edge.
        layout.posts[0].position = Vec3{0.f, 0.f, start.boundsMin.y - gap};
        // CheckLevel judges the layout it is handed, so the moved post counts although the
        // description is unchanged.
        auto issues = CheckLevel(desc, layout);
        // Messages count pieces from 1: piece 2 is the corner, desc.pieces[1].
        bool found = std::any_of(issues.begin(), issues.end(), [](const LoadError::Issue& i) {
            return i.message.find("the post of piece 2 stands on the start") != std::string::npos;
        });
        EXPECT_EQ(found, refused);
    }
}

TEST(TrackGeometry, APostNearerThanTheTurnsOwnAtThePressIsRefused) {
    // No grid track of valid pieces puts a foreign post there without also running into
    // itself, so the foreign post is planted by hand 9 units beside the press point.
    LevelDesc desc = MustLoad(FixturePath("one_corner.toml"));
    TrackLayout layout = BuildTrackLayout(desc);
    // The untouched track has no issues, so one found later comes from the planted post.
    EXPECT_TRUE(CheckLevel(desc, layout).empty());
    // The last value is a piece index counted from 0, which the message shows as piece 3. From the
    // press point (0, 72) this post is 9 away, while the corner's own post at (12, 80) is sqrt(144
    // + 64) = 14.4 away.
    layout.posts.push_back(
        {Vec3{-9.f, 0.f, 72.f}, LevelRules::Sizes::POST_RADIUS, LevelRules::Sizes::POST_HEIGHT, 2});
    auto issues = CheckLevel(desc, layout);
    // The issue must name the foreign post but point at the line of the turn it disturbs,
    // pieces[1].
    bool found = std::any_of(issues.begin(), issues.end(), [&](const LoadError::Issue& i) {
        return i.line == desc.pieces[1].at.line &&
               i.message.find("post of piece 3 is nearer") != std::string::npos;
    });
    EXPECT_TRUE(found);
}

}  // namespace
