/*
 * Checks a parsed level against its computed layout and collects complaints, each tied to a place
 * in the level file. One Checker lives for a single call: its constructor links description pieces
 * to road pieces, and the check methods append to a shared issue list. Most positions are
 * distances along the racing line, which the layout turns into world poses so that reach, spacing
 * and angles can be measured there. Later checks index the layout through the piece link, and the
 * early exits between rounds keep them from judging a track already found broken.
 */
#include "content/level/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/level/GridMath.h"
#include "content/level/NumberText.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using Limits = LevelRules::Limits;
using Kind = TrackLayout::PieceKind;

bool IsTurn(LevelDesc::PieceKind kind) {
    return kind == LevelDesc::PieceKind::Corner || kind == LevelDesc::PieceKind::UTurn;
}
bool IsTurn(Kind kind) {
    return kind == Kind::Corner || kind == Kind::UTurn;
}

// Compares two axis-aligned rectangles on the ground, where the vectors' y holds world z. Both
// axes must overlap by more than the slack: spans 0..10 and 10..20 share 10 - 10 = 0, so such
// pieces merely touch.
bool Overlap(Vec2 aMin, Vec2 aMax, Vec2 bMin, Vec2 bMax) {
    // Pieces that only touch along an edge are fine: that is how they join.
    constexpr float kSlack = 0.01f;
    return std::min(aMax.x, bMax.x) - std::max(aMin.x, bMin.x) > kSlack &&
           std::min(aMax.y, bMax.y) - std::max(aMin.y, bMin.y) > kSlack;
}

// Holds references to the description and layout, so both must outlive it. Checks only append to
// the issues, which lets one run report several problems.
struct Checker {
    const LevelDesc& desc;
    const TrackLayout& layout;
    std::vector<LoadError::Issue> issues;
    // Index into layout.road for each description piece, or -1 when the layout has no road for it.
    std::vector<int> roadOfPiece;

    Checker(const LevelDesc& d, const TrackLayout& l) : desc(d), layout(l) {
        // Road pieces that come from no entry of the description, such as the start, fail the
        // range test and get no link back.
        roadOfPiece.assign(desc.pieces.size(), -1);
        for (size_t i = 0; i < layout.road.size(); ++i) {
            int p = layout.road[i].pieceIndex;
            if (p >= 0 && p < static_cast<int>(roadOfPiece.size())) roadOfPiece[p] = static_cast<int>(i);
        }
    }

    void Fail(const LevelDesc::Source& at, std::string message) {
        issues.push_back({at.line, at.column, std::move(message)});
    }

    // Messages count pieces from 1, while indices in the code count from 0.
    static std::string PieceName(int index) { return "piece " + std::to_string(index + 1); }

    std::string RoadName(int road) const {
        const TrackLayout::RoadPiece& piece = layout.road[road];
        if (piece.kind == Kind::Start) return "the start";
        if (piece.kind == Kind::Runout) return "the run-out after the finish";
        return PieceName(piece.pieceIndex);
    }

    // Finds the file entry to blame for a road piece. One without its own entry falls back: the
    // run-out to the finish entry if it has a line, else to the last piece; the rest to the track
    // entry.
    LevelDesc::Source RoadSource(int road) const {
        const TrackLayout::RoadPiece& piece = layout.road[road];
        if (piece.pieceIndex >= 0) return desc.pieces[piece.pieceIndex].at;
        if (piece.kind == Kind::Runout && desc.finishAt.line > 0) return desc.finishAt;
        if (piece.kind == Kind::Runout && !desc.pieces.empty()) return desc.pieces.back().at;
        return desc.trackAt;
    }

    void Turns() {
        const float t = LevelRules::Sizes::WALL_THICKNESS;
        int n = static_cast<int>(desc.pieces.size());
        for (int i = 0; i < n; ++i) {
            const LevelDesc::Piece& p = desc.pieces[i];
            if (!IsTurn(p.kind)) continue;
            // The small tolerance lets a radius exactly at the limit pass despite float rounding.
            if (p.radius < desc.halfWidth + t - 1e-4f) {
                Fail(p.at, "radius " + NumberText(p.radius) + " puts the post on the road: with half_width " +
                               NumberText(desc.halfWidth) + " it must be at least " +
                               NumberText(desc.halfWidth + t));
            }
            // Straights in a row count as one stretch: lengths 20 and 30 after a turn give 50,
            // enough for a clearance of 45. A turn followed directly by another turn gets 0.
            // Running off the end of the list means the stretch ends at the finish line.
            float straight = 0.f;
            int j = i + 1;
            for (; j < n && desc.pieces[j].kind == LevelDesc::PieceKind::Straight; ++j)
                straight += desc.pieces[j].length;
            if (straight >= Limits::EXIT_CLEARANCE) continue;
            std::string next = j >= n                                                 ? "the finish line"
                               : desc.pieces[j].kind == LevelDesc::PieceKind::DeadEnd ? "the dead end"
                                                                                      : "the next turn";
            // Blames the first straight after the turn, since that is the entry to lengthen, or
            // the turn itself when no straight follows.
            bool straightFollows = i + 1 < n && desc.pieces[i + 1].kind == LevelDesc::PieceKind::Straight;
            Fail(straightFollows ? desc.pieces[i + 1].at : p.at,
                 "only " + NumberText(straight) + " units of straight road after the turn of " +
                     PieceName(i) + " before " + next + "; a turn's exit needs at least " +
                     NumberText(Limits::EXIT_CLEARANCE) + " (a drifting bot looks 40 units ahead)");
        }
    }

    void Crossings() {
        int count = static_cast<int>(layout.road.size());
        // Neighbours are skipped because they join: with four road pieces the pairs tested are
        // 0-2, 0-3 and 1-3.
        for (int b = 2; b < count; ++b) {
            const TrackLayout::RoadPiece& pb = layout.road[b];
            for (int a = 0; a + 2 <= b; ++a) {
                const TrackLayout::RoadPiece& pa = layout.road[a];
                if (!Overlap(pa.boundsMin, pa.boundsMax, pb.boundsMin, pb.boundsMax)) continue;
                Fail(RoadSource(b), "the track runs into itself: " + RoadName(b) + " overlaps " +
                                        RoadName(a) + " (road and walls included)");
                // One complaint per later piece is enough, even if it crosses several earlier
                // ones.
                break;
            }
        }
        for (const TrackLayout::Post& post : layout.posts) {
            // A post belongs to its turn, so that piece and the ones directly before and after are
            // exempt. The post is tested as the square around its circle, which can also catch a
            // piece that only a corner of the square touches.
            int own = roadOfPiece[post.pieceIndex];
            Vec2 c{post.position.x, post.position.z};
            Vec2 half{post.radius};
            for (int r = 0; r < count; ++r) {
                if (std::abs(r - own) <= 1) continue;
                if (!Overlap(c - half, c + half, layout.road[r].boundsMin, layout.road[r].boundsMax))
                    continue;
                Fail(desc.pieces[post.pieceIndex].at,
                     "the post of " + PieceName(post.pieceIndex) + " stands on " + RoadName(r));
                break;
            }
        }
    }

    // The nearest post within `reach` of a point, or nullptr.
    const TrackLayout::Post* NearestPost(const Vec3& at, float reach) const {
        const TrackLayout::Post* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const TrackLayout::Post& post : layout.posts) {
            float d = grid::GroundDistance(at, post.position);
            // A post exactly at `reach` counts, and on a tie the one listed first wins.
            if (d <= reach && d < bestDistance) {
                best = &post;
                bestDistance = d;
            }
        }
        return best;
    }

    // Samples the racing line on the approach to a turn and stops at the first fault, so a turn
    // yields at most one complaint here. The window is cut off at distance 0 when the turn comes
    // early.
    void PressWindow(const TrackLayout::Post& own) {
        const TrackLayout::RoadPiece& turn = layout.road[roadOfPiece[own.pieceIndex]];
        const LevelDesc::Source& at = desc.pieces[own.pieceIndex].at;
        float from = std::max(0.f, turn.startDistance - Limits::PRESS_WINDOW);
        // Steps of one unit, with the last one clamped so the turn's start itself is tested. A
        // turn at 7.5 with a window of 10 is sampled at 0, 1, up to 7, then 7.5. Once clamped, `s`
        // stops growing, so the return at the bottom is what ends the loop.
        for (float s = from;; s = std::min(s + 1.f, turn.startDistance)) {
            Vec3 x = layout.PoseAt(s).position;
            float d = grid::GroundDistance(x, own.position);
            std::string where = NumberText(turn.startDistance - s) + " units before the turn";
            if (d > desc.playerReach + 1e-3f) {
                Fail(at, "the post is " + NumberText(d) + " units from the racing line " + where +
                             ", beyond the player's reach of " + NumberText(desc.playerReach));
                return;
            }
            // The bots' reach matters only in a level that has bots.
            if (!desc.bots.empty() && d > desc.botReach + 1e-3f) {
                Fail(at, "the post is " + NumberText(d) + " units from the racing line " + where +
                             ", beyond the bots' reach of " + NumberText(desc.botReach));
                return;
            }
            for (const TrackLayout::Post& other : layout.posts) {
                // Another post passes only if it is farther by more than the tolerance, so a tie
                // counts against the turn.
                if (&other == &own || grid::GroundDistance(x, other.position) > d + 1e-3f) continue;
                Fail(at, "the post of " + PieceName(other.pieceIndex) +
                             " is nearer than this turn's own post " + where +
                             ", where the player presses for this turn");
                return;
            }
            if (s >= turn.startDistance) return;
        }
    }

    // The place along the track and the lane are judged separately, so one car can draw two
    // complaints. The gap to the back wall is looked at only for a car that stands on a straight.
    void Car(const LevelDesc::CarStart& car, const std::string& who) {
        const TrackLayout::RoadPiece* piece = layout.PieceAt(car.distance);
        if (piece == nullptr || piece->kind != Kind::Straight) {
            Fail(car.at,
                 who + " starts at distance " + NumberText(car.distance) + ", which is not on a straight");
        } else if (car.distance < Limits::CAR_BACK_MARGIN) {
            Fail(car.at, who + " starts " + NumberText(car.distance) +
                             " units from the wall behind the start; at least " +
                             NumberText(Limits::CAR_BACK_MARGIN));
        }
        float widest = desc.halfWidth - Limits::CAR_WALL_MARGIN;
        if (std::abs(car.lane) > widest) {
            Fail(car.at, who + " starts in lane " + NumberText(car.lane) +
                             ", too near a wall; lanes run from -" + NumberText(widest) + " to " +
                             NumberText(widest));
        }
    }

    void Cars() {
        // The player comes first, so a bot too close to the player is the one blamed.
        std::vector<std::pair<const LevelDesc::CarStart*, std::string>> cars{{&desc.player, "the player"}};
        for (size_t i = 0; i < desc.bots.size(); ++i)
            cars.push_back({&desc.bots[i], "bot " + std::to_string(i + 1)});
        for (const auto& [car, who] : cars) Car(*car, who);
        for (size_t b = 1; b < cars.size(); ++b) {
            // Spacing is measured between world positions, so a difference in lane counts as well
            // as one in distance.
            Vec3 pb = layout.PoseAt(cars[b].first->distance, cars[b].first->lane).position;
            for (size_t a = 0; a < b; ++a) {
                Vec3 pa = layout.PoseAt(cars[a].first->distance, cars[a].first->lane).position;
                float d = grid::GroundDistance(pa, pb);
                if (d >= Limits::CAR_SPACING) continue;
                Fail(cars[b].first->at, cars[b].second + " starts " + NumberText(d) + " units from " +
                                            cars[a].second + "; cars need " +
                                            NumberText(Limits::CAR_SPACING) + " between them");
                break;
            }
        }
    }

    // Distance of a trigger along the racing line, or a negative value after a complaint.
    float PlaceTrigger(int pieceIndex, float offset, const LevelDesc::Source& at, const std::string& who) {
        // Must come first, since the lookups below index both arrays with this piece.
        if (pieceIndex < 0 || pieceIndex >= static_cast<int>(roadOfPiece.size()) ||
            roadOfPiece[pieceIndex] < 0) {
            Fail(at, who + " names a piece the track does not have");
            return -1.f;
        }
        // The offset counts from the start of the named piece and may run past its end: a piece
        // starting at 60 with offset 72 gives 132, and the piece found there is what gets judged.
        float d = layout.road[roadOfPiece[pieceIndex]].startDistance + offset;
        const TrackLayout::RoadPiece* piece = layout.PieceAt(d);
        if (piece == nullptr || piece->kind != Kind::Straight || d > layout.raceLength) {
            Fail(at, who + " lies at distance " + NumberText(d) +
                         " of the racing line, not on a straight before the " +
                         (desc.HasFinish() ? "finish" : "dead end"));
            return -1.f;
        }
        // Road pieces follow each other along the track, so the last match is the nearest turn
        // behind the trigger. With an exit at 100 and a clearance of 45, a trigger at 130 is
        // refused and one at 145 passes.
        const TrackLayout::RoadPiece* lastTurn = nullptr;
        for (const TrackLayout::RoadPiece& p : layout.road) {
            if (IsTurn(p.kind) && p.endDistance <= d) lastTurn = &p;
        }
        if (lastTurn != nullptr && d - lastTurn->endDistance < Limits::EXIT_CLEARANCE) {
            Fail(at, who + " lies " + NumberText(d - lastTurn->endDistance) +
                         " units past the exit of the turn of " + PieceName(lastTurn->pieceIndex) +
                         "; keep triggers at least " + NumberText(Limits::EXIT_CLEARANCE) +
                         " past an exit, where a drifting bot cannot see them");
            return -1.f;
        }
        return d;
    }

    // Checks that each hinted move can be made where the hint appears. Placement comes first, and
    // a misplaced hint is skipped because the other tests need its pose.
    void Hints() {
        for (size_t i = 0; i < desc.hints.size(); ++i) {
            const LevelDesc::Hint& hint = desc.hints[i];
            bool sling = hint.kind == LevelDesc::HintKind::Sling;
            std::string who = std::string(sling ? "sling" : "push") + " hint " + std::to_string(i + 1);
            float d = PlaceTrigger(hint.piece, hint.offset, hint.at, who);
            if (d < 0.f) continue;
            TrackLayout::Pose pose = layout.PoseAt(d);
            const TrackLayout::Post* post = NearestPost(pose.position, desc.playerReach);
            // Hookable means within the player's reach and within the hook angle of the track's
            // heading. The null test comes first, so a true result also guarantees a post for the
            // message below.
            bool hookable =
                post != nullptr && engine::AngleBetween(grid::YawDirection(pose.yaw),
                                                        post->position - pose.position) <= Limits::HOOK_ANGLE;
            if (sling && post == nullptr) {
                Fail(hint.at, who + ": no post lies within the player's reach of " +
                                  NumberText(desc.playerReach) + " there, so the hinted move cannot be made");
            } else if (sling && !hookable) {
                Fail(hint.at, who + ": the nearest post there, of " + PieceName(post->pieceIndex) +
                                  ", lies behind the car and cannot be hooked");
            } else if (!sling && desc.bots.empty()) {
                Fail(hint.at, who + ": the level has no bot to push");
            } else if (!sling && hookable) {
                // A post that is in reach but outside the hook angle does not spoil a push hint.
                Fail(hint.at,
                     who + ": the post of " + PieceName(post->pieceIndex) +
                         " is within reach there, so a press would hook it instead of pushing a bot");
            }
        }
    }

    void ActiveWalls() {
        for (size_t i = 0; i < desc.activeWalls.size(); ++i) {
            const LevelDesc::ActiveWall& wall = desc.activeWalls[i];
            std::string who = "active wall " + std::to_string(i + 1);
            // A width of zero or less stands for the whole road.
            float width = wall.width > 0.f ? wall.width : 2.f * desc.halfWidth;
            // The wall's outer edge must stay on the road: with half width 8, lane 3 and width 6
            // reach 3 + 3 = 6 and pass, while lane 6 reaches 9 and fails. A full-width wall fits
            // only in the middle lane.
            if (std::abs(wall.lane) + width * 0.5f > desc.halfWidth + 1e-3f) {
                Fail(wall.at, who + " reaches beyond the road: lane " + NumberText(wall.lane) +
                                  " and width " + NumberText(width) + " on a road " +
                                  NumberText(2.f * desc.halfWidth) + " wide");
            }
            // Called for its complaints alone; the distance it returns is not needed.
            PlaceTrigger(wall.piece, wall.offset, wall.at, who);
        }
    }
};

}  // namespace

std::vector<LoadError::Issue> CheckLevel(const LevelDesc& desc, const TrackLayout& layout) {
    Checker c(desc, layout);
    c.Turns();
    if (!c.issues.empty()) return c.issues;
    c.Crossings();
    if (!c.issues.empty()) return c.issues;
    // From here on nothing stops early, so independent mistakes in posts, cars, hints and walls
    // are reported together, in the order of these checks and not of the file.
    for (const TrackLayout::Post& post : layout.posts) c.PressWindow(post);
    c.Cars();
    c.Hints();
    c.ActiveWalls();
    return c.issues;
}

}  // namespace content
