/*
 * Judges a level description against the track laid out from it and returns the complaints, each
 * with a line and column; an empty list means the level passes. One Checker carries the run: its
 * checks share a list of issues and a map from piece to road entry. Turn spacing and overlaps come
 * first, and a complaint in either ends the run, so the later checks measure along a track that
 * passed both. Lanes past the start come from a chain of swings, in which the exit of one turn
 * sets the entry into the next.
 */
#include "content/level/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/level/GridMath.h"
#include "content/level/NumberText.h"
#include "content/level/SwingPath.h"
#include "game/grappling/Grappling.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using Limits = LevelRules::Limits;

// A post further off the heading than the player's hook aims cannot be hooked.
constexpr float kHookAngle = static_cast<float>(game::Grappling::kMaxHookAngle);
using Kind = PieceKind;

// Compares two axis-aligned boxes on the ground. They count as overlapping when they share more
// than the slack along both axes at once.
bool Overlap(Vec2 aMin, Vec2 aMax, Vec2 bMin, Vec2 bMax) {
    // Pieces that only touch along an edge are fine: that is how they join.
    constexpr float kSlack = 0.01f;
    // The shared length on an axis is the smaller maximum less the larger minimum, negative when
    // there is a gap. Spans 0..10 and 10..20 share 0 and pass; 0..10 and 9..20 share 1 and count.
    return std::min(aMax.x, bMax.x) - std::max(aMin.x, bMin.x) > kSlack &&
           std::min(aMax.y, bMax.y) - std::max(aMin.y, bMin.y) > kSlack;
}

// Holds references to the description and the layout, so both must outlive it. The checks append
// to `issues` and carry on or return as each sees fit; nothing is thrown to report a bad level.
struct Checker {
    const LevelDesc& desc;
    const TrackLayout& layout;
    std::vector<LoadError::Issue> issues;
    // Index into layout.road for each entry of desc.pieces, or -1 when the layout has no road for
    // that piece.
    std::vector<int> roadOfPiece;

    Checker(const LevelDesc& d, const TrackLayout& l) : desc(d), layout(l) {
        roadOfPiece.assign(desc.pieces.size(), -1);
        for (size_t i = 0; i < layout.road.size(); ++i) {
            // Road entries without a piece of their own carry an index outside the list and are
            // left out of the map.
            int p = layout.road[i].pieceIndex;
            if (p >= 0 && p < static_cast<int>(roadOfPiece.size())) roadOfPiece[p] = static_cast<int>(i);
        }
    }

    // Only records the complaint. The caller must return, break or continue itself if the rest of
    // its check no longer makes sense.
    void Fail(const LevelDesc::Source& at, std::string message) {
        issues.push_back({at.line, at.column, std::move(message)});
    }

    // Pieces are counted from 0 in the code and from 1 in messages: index 0 reads "piece 1".
    static std::string PieceName(int index) { return "piece " + std::to_string(index + 1); }

    std::string RoadName(int road) const {
        const TrackLayout::RoadPiece& piece = layout.road[road];
        if (piece.kind == Kind::Start) return "the start";
        if (piece.kind == Kind::Runout) return "the run-out after the finish";
        return PieceName(piece.pieceIndex);
    }

    // Finds a place in the level text to blame for a stretch of road. The run-out has no piece of
    // its own, so it falls back to the finish if that has a line, then to the last piece; whatever
    // is left points at the track itself.
    LevelDesc::Source RoadSource(int road) const {
        const TrackLayout::RoadPiece& piece = layout.road[road];
        if (piece.pieceIndex >= 0) return desc.pieces[piece.pieceIndex].at;
        if (piece.kind == Kind::Runout && desc.finishAt.line > 0) return desc.finishAt;
        if (piece.kind == Kind::Runout && !desc.pieces.empty()) return desc.pieces.back().at;
        return desc.trackAt;
    }

    // Checks each turn by itself: its radius must keep the post clear of the road, and enough
    // straight road must follow it. Both complaints can be raised for the same turn.
    void Turns() {
        const float t = LevelRules::Sizes::WALL_THICKNESS;
        int n = static_cast<int>(desc.pieces.size());
        for (int i = 0; i < n; ++i) {
            const LevelDesc::Piece& p = desc.pieces[i];
            if (!IsTurn(p.kind)) continue;
            // The post stands at the centre of the turn, so the inner road edge and its wall must
            // fit within the radius. The small slack lets a radius written exactly at the limit
            // pass despite float rounding.
            if (p.radius < desc.halfWidth + t - 1e-4f) {
                Fail(p.at, "radius " + NumberText(p.radius) + " puts the post on the road: with half_width " +
                               NumberText(desc.halfWidth) + " it must be at least " +
                               NumberText(desc.halfWidth + t));
            }
            // Straights in a row count as one: lengths 30 and 25 after the turn give 55. A turn
            // followed at once by another turn gives 0.
            float straight = 0.f;
            int j = i + 1;
            for (; j < n && desc.pieces[j].kind == Kind::Straight; ++j) straight += desc.pieces[j].length;
            if (straight >= Limits::EXIT_CLEARANCE) continue;
            // `j` now stands at the first piece that is not a straight, or past the end of the
            // list, where the finish line comes.
            std::string next = j >= n                                 ? "the finish line"
                               : desc.pieces[j].kind == Kind::DeadEnd ? "the dead end"
                                                                      : "the next turn";
            // Blames the straight that is too short when there is one, otherwise the turn that has
            // none after it.
            bool straightFollows = i + 1 < n && desc.pieces[i + 1].kind == Kind::Straight;
            Fail(straightFollows ? desc.pieces[i + 1].at : p.at,
                 "only " + NumberText(straight) + " units of straight road after the turn of " +
                     PieceName(i) + " before " + next + "; a turn's exit needs at least " +
                     NumberText(Limits::EXIT_CLEARANCE) + " (a drifting bot looks 40 units ahead)");
        }
    }

    // Compares bounding boxes, which is quadratic in the number of road entries. Boxes are coarser
    // than the road itself, so two pieces can be refused when only their boxes meet.
    void Crossings() {
        int count = static_cast<int>(layout.road.size());
        for (int b = 2; b < count; ++b) {
            const TrackLayout::RoadPiece& pb = layout.road[b];
            // Neighbours are skipped because they meet at their joint; entry 2 is compared with
            // entry 0 only, entry 3 with 0 and 1.
            for (int a = 0; a + 2 <= b; ++a) {
                const TrackLayout::RoadPiece& pa = layout.road[a];
                if (!Overlap(pa.boundsMin, pa.boundsMax, pb.boundsMin, pb.boundsMax)) continue;
                Fail(RoadSource(b), "the track runs into itself: " + RoadName(b) + " overlaps " +
                                        RoadName(a) + " (road and walls included)");
                // One complaint for each later piece is enough, even when it crosses several
                // earlier ones.
                break;
            }
        }
        for (const TrackLayout::Post& post : layout.posts) {
            int own = roadOfPiece[post.pieceIndex];
            Vec2 c{post.position.x, post.position.z};
            Vec2 half{post.radius};
            for (int r = 0; r < count; ++r) {
                // A post naturally lies close to its own turn and to the road leading in and out
                // of it, so those entries are not compared.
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
            // A post exactly at `reach` counts. On a tie the earlier post in the layout stays,
            // since only a strictly smaller distance replaces it.
            if (d <= reach && d < bestDistance) {
                best = &post;
                bestDistance = d;
            }
        }
        return best;
    }

    // Walks the stretch before a turn where the player presses, and requires the turn's own post
    // to be in reach and the nearest one at each sample. The post's piece must have a road entry,
    // because the mapped index is used directly.
    void PressWindow(const TrackLayout::Post& own) {
        const TrackLayout::RoadPiece& turn = layout.road[roadOfPiece[own.pieceIndex]];
        const LevelDesc::Source& at = desc.pieces[own.pieceIndex].at;
        // A turn close to the start has a shorter window, cut off at distance 0.
        float from = std::max(0.f, turn.startDistance - Limits::PRESS_WINDOW);
        // Samples one unit apart, with the last clamped to the turn's start: from 10 to a turn at
        // 12.5 it tests 10, 11, 12 and 12.5. The loop has no condition of its own; the check at
        // its foot ends it.
        for (float s = from;; s = std::min(s + 1.f, turn.startDistance)) {
            Vec3 x = layout.PoseAt(s).position;
            float d = grid::GroundDistance(x, own.position);
            std::string where = NumberText(turn.startDistance - s) + " units before the turn";
            if (d > desc.playerReach + 1e-3f) {
                Fail(at, "the post is " + NumberText(d) + " units from the racing line " + where +
                             ", beyond the player's reach of " + NumberText(desc.playerReach));
                // The first complaint ends the walk, so a turn yields at most one instead of one
                // for each sample.
                return;
            }
            // The bots' reach matters only in a level that has bots.
            if (!desc.bots.empty() && d > desc.botReach + 1e-3f) {
                Fail(at, "the post is " + NumberText(d) + " units from the racing line " + where +
                             ", beyond the bots' reach of " + NumberText(desc.botReach));
                return;
            }
            for (const TrackLayout::Post& other : layout.posts) {
                // A near tie is refused as well: another post must be more than 0.001 farther than
                // the own one, or which of them is nearest would hang on rounding.
                if (&other == &own || grid::GroundDistance(x, other.position) > d + 1e-3f) continue;
                Fail(at, "the post of " + PieceName(other.pieceIndex) +
                             " is nearer than this turn's own post " + where +
                             ", where the player presses for this turn");
                return;
            }
            if (s >= turn.startDistance) return;
        }
    }

    // The turns the car reaches, in order, with where the driver's swings bring it into each
    // (from the start lane on) and what the driver makes of it (see SwingPath).
    struct Swing {
        // Points into layout.road, so a Swing is valid only as long as the layout is.
        const TrackLayout::RoadPiece* road;
        SwingPath::Turn turn;
        // The first swing starts from the player's lane, so its complaints are worded and placed
        // differently from the later ones.
        bool first;
    };
    // Chains the turns: each exit offset becomes the next entry offset. Turns that begin behind
    // the player's start are left out, as the car never drives them.
    std::vector<Swing> SwingsOfTheRace() const {
        std::vector<const TrackLayout::RoadPiece*> turns;
        for (const TrackLayout::RoadPiece& road : layout.road)
            if (IsTurn(road.kind) && road.startDistance >= desc.player.distance) turns.push_back(&road);
        std::vector<Swing> out;
        // Offset from the racing line on leaving the latest turn, positive toward that turn's
        // inner side.
        float inside = 0.f;
        for (size_t i = 0; i < turns.size(); ++i) {
            const int side = desc.pieces[turns[i]->pieceIndex].side;
            Swing s{turns[i], {}, i == 0};
            s.turn.degrees = TurnDegrees(turns[i]->kind);
            s.turn.halfWidth = desc.halfWidth;
            if (i == 0) {
                // A lane is positive to the right, an entry positive toward the post. Lane 5 into
                // a left turn (side -1) gives -5, which is 5 units outside.
                s.turn.entryInside = desc.player.lane * static_cast<float>(side);
            } else {
                const int before = desc.pieces[turns[i - 1]->pieceIndex].side;
                // The inner side swaps when the turns go opposite ways: 3 inside after a right
                // turn is 3 outside for a left one.
                s.turn.entryInside = before == side ? inside : -inside;
            }
            // 1 when the next turn goes the same way, -1 when it goes the other; the last turn
            // keeps the default. It must be set before ExitInside is given the turn.
            if (i + 1 < turns.size())
                s.turn.next = desc.pieces[turns[i + 1]->pieceIndex].side == side ? 1 : -1;
            inside = SwingPath::ExitInside(s.turn);
            out.push_back(s);
        }
        return out;
    }

    // The lane (positive right of the line) the car drives in at `distance`, as the driver's
    // swings leave it: the start lane before the first turn, then each turn's exit.
    float ExpectedLane(float distance) const {
        float lane = desc.player.lane;
        for (const Swing& s : SwingsOfTheRace()) {
            // A turn counts only once the car is out of it, so a distance within a turn still gets
            // the lane from before it.
            if (s.road->endDistance > distance) break;
            // Turns the inside offset back into a lane: 2 inside after a left turn is lane -2.
            lane = SwingPath::ExitInside(s.turn) * static_cast<float>(desc.pieces[s.road->pieceIndex].side);
        }
        return lane;
    }

    // Every turn the car reaches is swung wide enough and left inside the road.
    void Swings() {
        // Each failure returns, because the entries of later turns are derived from this one and
        // would only repeat the same trouble.
        for (const Swing& s : SwingsOfTheRace()) {
            const LevelDesc::Piece& p = desc.pieces[s.road->pieceIndex];
            const float entry = s.turn.entryInside;
            // The distance from the post at which the car enters: with radius 12, an entry 5
            // inside swings at 7 and one 5 outside at 17.
            const float swing = p.radius - entry;
            const std::string turn = "the turn of " + PieceName(s.road->pieceIndex);
            const std::string from = s.first ? "from the start lane " + NumberText(desc.player.lane)
                                             : "coming in " + NumberText(std::abs(entry)) + " units " +
                                                   (entry >= 0.f ? "inside" : "outside") +
                                                   " its line after the turns before it";
            // The first entry follows from the start lane, so the complaint points at the player;
            // later ones point at the turn.
            const LevelDesc::Source& at = s.first ? desc.player.at : p.at;
            if (swing < Limits::SWING_RADIUS_MIN - 1e-3f) {
                Fail(at, "the car swings only " + NumberText(swing) + " units from the post of " + turn +
                             " " + from + "; a swing needs at least " + NumberText(Limits::SWING_RADIUS_MIN) +
                             " to be made at all (a wider radius, or a lane farther out)");
                return;
            }
            // The outer wall lies a radius plus a half width from the post: 12 and 9 give 21.
            if (swing > p.radius + desc.halfWidth - Limits::SWING_WALL_MARGIN + 1e-3f) {
                Fail(at, "the car swings " + NumberText(swing) + " units from the post of " + turn + " " +
                             from + ", too near its outer wall at " + NumberText(p.radius + desc.halfWidth));
                return;
            }
            const float inside = SwingPath::ExitInside(s.turn);
            if (std::abs(inside) > desc.halfWidth - Limits::EXIT_WALL_MARGIN + 1e-3f) {
                Fail(p.at, turn + " leaves the car " + NumberText(std::abs(inside)) + " units " +
                               (inside >= 0.f ? "inside" : "outside") + " the line " + from +
                               ", too near the exit's wall at " + NumberText(desc.halfWidth) +
                               "; keep at least " + NumberText(Limits::EXIT_WALL_MARGIN) + " between them");
                return;
            }
        }
    }

    // Distance and lane are judged apart, so one car can get a complaint about each. The back
    // margin is tested only for a car that stands on a straight.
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
        // The player goes first, so every bot is compared with the player and with the bots listed
        // before it.
        std::vector<std::pair<const LevelDesc::CarStart*, std::string>> cars{{&desc.player, "the player"}};
        for (size_t i = 0; i < desc.bots.size(); ++i)
            cars.push_back({&desc.bots[i], "bot " + std::to_string(i + 1)});
        for (const auto& [car, who] : cars) Car(*car, who);
        for (size_t b = 1; b < cars.size(); ++b) {
            Vec3 pb = layout.PoseAt(cars[b].first->distance, cars[b].first->lane).position;
            for (size_t a = 0; a < b; ++a) {
                Vec3 pa = layout.PoseAt(cars[a].first->distance, cars[a].first->lane).position;
                // Measured over the ground between the two places, lanes included: on a straight,
                // cars side by side in lanes 5 and -5 are 10 apart.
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
        if (pieceIndex < 0 || pieceIndex >= static_cast<int>(roadOfPiece.size()) ||
            roadOfPiece[pieceIndex] < 0) {
            Fail(at, who + " names a piece the track does not have");
            return -1.f;
        }
        // The offset may run past the end of the named piece; what counts is the road it lands on.
        // A piece starting at 200 with offset 70 puts the trigger at 270.
        float d = layout.road[roadOfPiece[pieceIndex]].startDistance + offset;
        const TrackLayout::RoadPiece* piece = layout.PieceAt(d);
        if (piece == nullptr || piece->kind != Kind::Straight || d > layout.raceLength) {
            Fail(at, who + " lies at distance " + NumberText(d) +
                         " of the racing line, not on a straight before the " +
                         (desc.HasFinish() ? "finish" : "dead end"));
            return -1.f;
        }
        // Ends as the last turn in road order that is finished at or before the trigger, or null
        // when no turn precedes it.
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

    void Hints() {
        for (size_t i = 0; i < desc.hints.size(); ++i) {
            const LevelDesc::Hint& hint = desc.hints[i];
            bool sling = hint.kind == LevelDesc::HintKind::Sling;
            std::string who = std::string(sling ? "sling" : "push") + " hint " + std::to_string(i + 1);
            float d = PlaceTrigger(hint.piece, hint.offset, hint.at, who);
            // PlaceTrigger has already reported the reason.
            if (d < 0.f) continue;
            TrackLayout::Pose pose = layout.PoseAt(d);
            // Only the nearest post is considered. If that one is behind the car, a farther post
            // ahead does not make the spot hookable.
            const TrackLayout::Post* post = NearestPost(pose.position, desc.playerReach);
            bool hookable =
                post != nullptr && engine::AngleBetween(grid::YawDirection(pose.yaw),
                                                        post->position - pose.position) <= kHookAngle;
            // The closer look at where the cars stop is taken only when the trigger point itself
            // suits the hint, so it never repeats the complaints below. The push variant also
            // needs a bot, since it reads the first one.
            if (sling && post != nullptr && hookable) SlingFromWhereTheCarStops(d, who, hint.at);
            if (!sling && desc.bots.size() > 0 && !hookable) PushFromWhereTheCarStops(d, who, hint.at);
            if (sling && post == nullptr) {
                Fail(hint.at, who + ": no post lies within the player's reach of " +
                                  NumberText(desc.playerReach) + " there, so the hinted move cannot be made");
            } else if (sling && !hookable) {
                Fail(hint.at, who + ": the nearest post there, of " + PieceName(post->pieceIndex) +
                                  ", lies behind the car and cannot be hooked");
            } else if (!sling && desc.bots.empty()) {
                Fail(hint.at, who + ": the level has no bot to push");
            } else if (!sling && hookable) {
                Fail(hint.at,
                     who + ": the post of " + PieceName(post->pieceIndex) +
                         " is within reach there, so a press would hook it instead of pushing a bot");
            }
        }
    }

    // The race pauses with the car's nose in the trigger: from every place it may stand then,
    // a post must lie in reach and ahead, or nothing can answer the hint.
    void SlingFromWhereTheCarStops(float d, const std::string& who, const LevelDesc::Source& at) {
        const float lane = ExpectedLane(d);
        for (float shortBy : {Limits::HINT_STOP_SHORT_MIN, Limits::HINT_STOP_SHORT_MAX}) {
            for (float stray : {-Limits::LANE_TOLERANCE, 0.f, Limits::LANE_TOLERANCE}) {
                // Tries the shortest and the longest stop, each in the expected lane and at both
                // ends of its tolerance. All six places must have their nearest post in reach and
                // within the hook's angle.
                TrackLayout::Pose pose = layout.PoseAt(d - shortBy, lane + stray);
                const TrackLayout::Post* post = NearestPost(pose.position, desc.playerReach);
                const bool ahead =
                    post != nullptr && engine::AngleBetween(grid::YawDirection(pose.yaw),
                                                            post->position - pose.position) <= kHookAngle;
                if (ahead) continue;
                Fail(at, who + ": the race pauses with the car up to " +
                             NumberText(Limits::HINT_STOP_SHORT_MAX) +
                             " units short of the trigger, where no post lies within the player's reach of " +
                             NumberText(desc.playerReach) + " ahead; nothing could answer the hint");
                return;
            }
        }
    }

    // Where the cars stand when a push hint pauses the race is known only before the first
    // turn (after it, the bots' drifts and their hooks' random delays decide); there the first
    // bot, the one the hint watches, must stand where a sideways throw catches it.
    void PushFromWhereTheCarStops(float d, const std::string& who, const LevelDesc::Source& at) {
        // A track without turns uses the whole race length as the limit.
        float firstTurn = layout.raceLength;
        for (const TrackLayout::RoadPiece& road : layout.road)
            if (IsTurn(road.kind)) {
                firstTurn = road.startDistance;
                break;
            }
        if (d >= firstTurn) {
            Fail(at, who +
                         " lies after the first turn, where the bots' places depend on their drifts; a push "
                         "hint must come before the first turn");
            return;
        }
        const LevelDesc::CarStart& bot = desc.bots.front();
        // How far the player drives before the pause, or 0 when it already starts at the trigger.
        const float travel = std::max(0.f, d - Limits::HINT_STOP_SHORT_MIN - desc.player.distance);
        // The bot covers the same time at its own speed. With a speed ratio of 0.9, a player at
        // 20, a bot at 40 and 100 units of travel give 40 + 90 - 120, so the bot is 10 ahead; a
        // negative result means behind.
        const float ahead = bot.distance + travel * Limits::BOT_SPEED / Limits::PLAYER_SPEED -
                            (desc.player.distance + travel);
        const float aside = std::abs(bot.lane - desc.player.lane);
        // The sideways range grows with the player's reach: a reach of 45 gives 10 plus the fixed
        // allowance.
        const float fling = desc.playerReach / 4.5f + Limits::FLING_ASIDE_BEYOND;
        if (std::abs(ahead) > Limits::FLING_AHEAD || aside < Limits::FLING_ASIDE_MIN || aside > fling) {
            Fail(at, who + ": when the race pauses, bot 1 is " + NumberText(std::abs(ahead)) + " units " +
                         (ahead >= 0.f ? "ahead" : "behind") + " and " + NumberText(aside) +
                         " to the side, out of the fling (at most " + NumberText(Limits::FLING_AHEAD) +
                         " ahead or behind, " + NumberText(Limits::FLING_ASIDE_MIN) + " to " +
                         NumberText(fling) + " aside); nothing could answer the hint");
        }
    }

    void ActiveWalls() {
        for (size_t i = 0; i < desc.activeWalls.size(); ++i) {
            const LevelDesc::ActiveWall& wall = desc.activeWalls[i];
            std::string who = "active wall " + std::to_string(i + 1);
            // A width of 0 or less stands for the whole road. With half width 9 that is 18, which
            // fits only around lane 0.
            float width = wall.width > 0.f ? wall.width : 2.f * desc.halfWidth;
            // The wall's farther edge must stay on the road. On half width 9, a wall 9 wide in
            // lane 3.5 reaches 8 and fits; in lane 5 it reaches 9.5 and does not.
            if (std::abs(wall.lane) + width * 0.5f > desc.halfWidth + 1e-3f) {
                Fail(wall.at, who + " reaches beyond the road: lane " + NumberText(wall.lane) +
                                  " and width " + NumberText(width) + " on a road " +
                                  NumberText(2.f * desc.halfWidth) + " wide");
            }
            // Called for its complaints alone; the distance it returns is not needed here.
            PlaceTrigger(wall.piece, wall.offset, wall.at, who);
        }
    }
};

}  // namespace

// The order matters. Turns and Crossings each end the run on a complaint, while the checks after
// them add up, so one call can report several kinds of trouble.
std::vector<LoadError::Issue> CheckLevel(const LevelDesc& desc, const TrackLayout& layout) {
    Checker c(desc, layout);
    c.Turns();
    if (!c.issues.empty()) return c.issues;
    c.Crossings();
    if (!c.issues.empty()) return c.issues;
    for (const TrackLayout::Post& post : layout.posts) c.PressWindow(post);
    c.Cars();
    // Swings are worked out from the start lane and the posts, so they are judged only when the
    // press windows and the cars raised nothing.
    if (c.issues.empty()) c.Swings();
    c.Hints();
    c.ActiveWalls();
    return c.issues;
}

}  // namespace content
