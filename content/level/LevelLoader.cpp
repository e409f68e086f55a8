// The one file that compiles the TOML parser (header-only; see toml++'s documentation).
#include "content/level/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// toml++ 3.3 asserts that a table header's name starts with a key character ("[" then a
// line break trips it) before it reports the syntax error itself. Debug builds would abort
// on such a file, and under NDEBUG clang turns the same check into an assumption, which is
// undefined behaviour. So its checks are no-ops here in every build, and the parser goes on
// to the error message it has for the case.
#pragma push_macro("NDEBUG")
#undef NDEBUG
// toml++ takes this macro as its user defines it, so the definition has to come before the
// include. The expansion is still a valid expression statement, and `expr` is not evaluated at
// all.
#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

#include "content/level/LevelChecks.h"
#include "content/level/NumberText.h"
#include "content/level/TomlGuard.h"
#include "content/level/TrackBuilder.h"
#include "engine/platform/RegularFile.h"

namespace content {

namespace {

using Source = LevelDesc::Source;
using Limits = LevelRules::Limits;

// Takes only the beginning of the region, so an issue points at the first character of a value.
// toml++ counts both numbers from 1, which matches LevelDesc::Source.
Source SourceOf(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// The names carry their article because the callers put them straight after "not ", as in "must be
// a number, not a string".
std::string TypeName(toml::node_type type) {
    switch (type) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        default:
            return "nothing";
    }
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

// The keys a level file writes pieces under, in the table's order; only the turns' keys
// with `turnsOnly`.
std::vector<std::string_view> PieceKeys(bool turnsOnly = false) {
    std::vector<std::string_view> keys;
    // A kind with an empty key cannot be written in a level file, so it is neither accepted as a
    // key nor offered in a message.
    for (const PieceKindInfo& k : kPieceKinds)
        if (!k.key.empty() && (k.isTurn || !turnsOnly)) keys.push_back(k.key);
    return keys;
}

// Three words a, b, c become "a, b or c", two become "a or b", and a single word stands alone. No
// words give an empty text.
std::string JoinOr(const std::vector<std::string_view>& words) {
    std::string text;
    size_t i = 0;
    for (std::string_view w : words) {
        // The separator goes before a word, and the last word is the one whose index plus one
        // equals the count. Of three words, index 1 gets ", " and index 2 gets " or ".
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += w;
        ++i;
    }
    return text;
}

// Reads the level's tables into a LevelDesc and notes every problem at its place in the file.
// Values that are missing keep their defaults; values that are wrong are reported and left
// at their defaults, since the file is refused anyway.
struct Reader {
    // Held by reference, so the description must outlive the reader. Parse declares it first and
    // reads it after the reader is done.
    LevelDesc& desc;
    // Filled in the order the tables are read, which need not be the order of the file; Refuse
    // sorts them by position. One entry here is enough for Parse to refuse the level.
    std::vector<LoadError::Issue> issues;

    explicit Reader(LevelDesc& d) : desc(d) {}

    // Only records the problem. The caller decides whether to go on, and most go on so that one
    // run can report several mistakes.
    void Fail(const Source& at, std::string message) {
        issues.push_back({at.line, at.column, std::move(message)});
    }
    // Points at the value rather than at its key, since a node's source is where the value begins.
    void Fail(const toml::node& node, std::string message) {
        Fail(SourceOf(node.source()), std::move(message));
    }

    // Reports each key that is not in `allowed` at the key's own position. It returns nothing and
    // stops nothing: the caller still reads the keys it knows.
    void CheckKeys(const toml::table& table, const std::vector<std::string_view>& allowed,
                   const std::string& where) {
        for (auto&& [key, value] : table) {
            if (std::find(allowed.begin(), allowed.end(), key.str()) != allowed.end()) continue;
            std::string message =
                "unknown key " + Quoted(key.str()) + " in " + where + "; expected " + JoinOr(allowed);
            // Matches any unknown key that contains the word, such as "bot_difficulty", and
            // replaces the list of expected keys with the reason there is no such setting.
            if (key.str().find("difficulty") != std::string_view::npos) {
                message = "unknown key " + Quoted(key.str()) + " in " + where +
                          ": the difficulty is the same for every level (set in Boot)";
            }
            Fail(SourceOf(key.source()), message);
        }
    }

    // The number under `key`, if any, in [min, max]; `value` is left alone otherwise.
    bool Number(const toml::table& table, std::string_view key, double min, double max, float& value) {
        const toml::node* node = table.get(key);
        // A missing key gives false without an issue. An entry that requires the key has to test
        // for it separately, as Bots does for 'distance'.
        if (node == nullptr) return false;
        double v = 0.0;
        if (const auto* i = node->as_integer()) {
            // Whole numbers are taken as well, so 60 and 60.0 mean the same in a level file.
            v = static_cast<double>(i->get());
        } else if (const auto* f = node->as_floating_point()) {
            v = f->get();
        } else {
            Fail(*node, Quoted(key) + " must be a number, not " + TypeName(node->type()));
            return false;
        }
        // Compared as the float that is kept: the limits are floats too, and 0.2 as a double
        // lies just below 0.2f.
        const float kept = static_cast<float>(v);
        // TOML can write inf and nan. The finite test is needed for nan, because both range
        // comparisons are false for it and would let it through.
        if (!std::isfinite(v) || kept < static_cast<float>(min) || kept > static_cast<float>(max)) {
            // Prints the number as the file gave it, not the rounded float that was compared.
            Fail(*node, Quoted(key) + " is " + NumberText(v) + "; allowed from " + NumberText(min) + " to " +
                            NumberText(max));
            return false;
        }
        value = kept;
        return true;
    }

    // Stricter than Number: 2.0 is a float in TOML and is refused here. As there, a missing key
    // returns false silently and a wrong one leaves `value` untouched.
    bool Integer(const toml::table& table, std::string_view key, int64_t min, int64_t max, int& value) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return false;
        const auto* i = node->as_integer();
        if (i == nullptr) {
            Fail(*node, Quoted(key) + " must be a whole number, not " + TypeName(node->type()));
            return false;
        }
        // Compared in 64 bits, before the narrowing to int below, so a huge number is refused
        // instead of wrapping into the range. This relies on callers passing limits that fit an
        // int.
        if (i->get() < min || i->get() > max) {
            Fail(*node, Quoted(key) + " is " + std::to_string(i->get()) + "; allowed from " +
                            std::to_string(min) + " to " + std::to_string(max));
            return false;
        }
        value = static_cast<int>(i->get());
        return true;
    }

    // Maps a string to the number paired with it. The match is exact, so "North" does not pass for
    // "north". False means either missing (no issue) or wrong (one issue), and `value` keeps what
    // it had in both cases.
    bool Choice(const toml::table& table, std::string_view key,
                std::initializer_list<std::pair<std::string_view, int>> options, int& value) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return false;
        std::string names;
        // Built from the options themselves, so the messages below follow when a choice is added.
        for (const auto& [name, v] : options) names += (names.empty() ? "" : ", ") + std::string(name);
        const auto* s = node->as_string();
        if (s == nullptr) {
            Fail(*node,
                 Quoted(key) + " must be a string (one of " + names + "), not " + TypeName(node->type()));
            return false;
        }
        for (const auto& [name, v] : options) {
            if (s->get() == name) {
                value = v;
                return true;
            }
        }
        Fail(*node, Quoted(key) + " is \"" + s->get() + "\"; expected one of " + names);
        return false;
    }

    // A null result has two meanings: the table is missing, which is no issue here, or the key
    // holds something else, which has been reported. A caller that must tell them apart asks
    // `contains`, as Level does for [track].
    const toml::table* Table(const toml::table& parent, std::string_view key) {
        const toml::node* node = parent.get(key);
        if (node == nullptr) return nullptr;
        if (!node->is_table()) {
            Fail(*node, Quoted(key) + " must be a table, not " + TypeName(node->type()));
            return nullptr;
        }
        return node->as_table();
    }

    // Null means missing (silent) or refused (reported), as with Table. An empty array is returned
    // like any other, and the caller decides whether that is allowed.
    const toml::array* Array(const toml::table& parent, std::string_view key, size_t maxCount) {
        const toml::node* node = parent.get(key);
        if (node == nullptr) return nullptr;
        const toml::array* array = node->as_array();
        if (array == nullptr) {
            Fail(*node, Quoted(key) + " must be an array, not " + TypeName(node->type()));
            return nullptr;
        }
        // A list that is too long is refused whole, with one issue and none of its entries read.
        if (array->size() > maxCount) {
            Fail(*node, Quoted(key) + " lists " + std::to_string(array->size()) + " entries; at most " +
                            std::to_string(maxCount));
            return nullptr;
        }
        return array;
    }

    // An array entry that must be a table; complains and returns nullptr otherwise.
    const toml::table* Entry(const toml::node& node, const std::string& where, std::string_view example) {
        if (const toml::table* table = node.as_table()) return table;
        Fail(node,
             where + " must be a table such as " + std::string(example) + ", not " + TypeName(node.type()));
        return nullptr;
    }

    // Fills the parts of the description that later readers lean on: `trackAt` for Player, and
    // `pieces` for PieceRef, Finish and Length.
    void Track(const toml::table& track) {
        CheckKeys(track, {"start", "heading", "half_width", "pieces"}, "[track]");
        desc.trackAt = SourceOf(track.source());
        if (const toml::node* start = track.get("start")) {
            const toml::array* xz = start->as_array();
            // Stays true only while the value is an array of two finite numbers in range; the loop
            // ends at the first one that is not. [10, -20] gives x = 10 and z = -20, with y fixed
            // at 0.
            bool good = xz != nullptr && xz->size() == 2;
            double v[2] = {0.0, 0.0};
            for (size_t i = 0; good && i < 2; ++i) {
                const toml::node& n = *xz->get(i);
                good = n.is_number();
                if (good)
                    v[i] = n.is_integer() ? static_cast<double>(n.as_integer()->get())
                                          : n.as_floating_point()->get();
                good = good && std::isfinite(v[i]) && std::abs(v[i]) <= Limits::COORDINATE_MAX;
            }
            if (good) {
                desc.start = engine::Vec3{static_cast<float>(v[0]), 0.f, static_cast<float>(v[1])};
            } else {
                Fail(*start, "'start' must be [x, z]: two numbers within " +
                                 NumberText(Limits::COORDINATE_MAX) + " of the origin");
            }
        }
        // The numbers are LevelDesc::heading's quarter turns clockwise from north, so their order
        // matters.
        Choice(track, "heading", {{"north", 0}, {"east", 1}, {"south", 2}, {"west", 3}}, desc.heading);
        Number(track, "half_width", LevelRules::Limits::HALF_WIDTH_MIN, LevelRules::Limits::HALF_WIDTH_MAX,
               desc.halfWidth);

        const toml::node* node = track.get("pieces");
        // A missing list has no place of its own and is reported at [track]. An empty one, below,
        // is reported at the array.
        if (node == nullptr) {
            Fail(desc.trackAt, "[track] has no 'pieces': the track is empty");
            return;
        }
        const toml::array* pieces = Array(track, "pieces", Limits::MAX_PIECES);
        if (pieces == nullptr) return;
        if (pieces->empty()) {
            Fail(*node, "the track is empty: 'pieces' lists no piece");
            return;
        }
        // Piece appends to desc.pieces. An entry whose kind cannot be determined is left out, so
        // the indexes match the file's numbering only when no issue was raised.
        for (size_t i = 0; i < pieces->size(); ++i) Piece(*pieces->get(i), "piece " + std::to_string(i + 1));
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number when no
        // piece was read.
        for (size_t i = 0; i + 1 < desc.pieces.size(); ++i) {
            if (desc.pieces[i].kind != PieceKind::DeadEnd) continue;
            Fail(desc.pieces[i].at,
                 "a dead end must be the last piece: nothing follows the wall that closes the road");
        }
        // The loop above accepts a dead end in last place, and a lone dead end is in last place,
        // so it needs a test of its own.
        if (desc.pieces.size() == 1 && desc.pieces[0].kind == PieceKind::DeadEnd) {
            Fail(desc.pieces[0].at, "the track is empty: there is no road before its dead end");
        }
    }

    // The key that names the kind also holds its main value: a length for a straight, "left" or
    // "right" for a turn, true for a dead end. Exactly one such key must be present; 'radius' is
    // an extra that turns alone may have.
    void Piece(const toml::node& node, const std::string& where) {
        const toml::table* table = Entry(node, where, "{ straight = 60 }");
        if (table == nullptr) return;
        const std::vector<std::string_view> keys = PieceKeys();
        std::vector<std::string_view> allowed = keys;
        allowed.push_back("radius");
        CheckKeys(*table, allowed, where);
        LevelDesc::Piece piece;
        piece.at = SourceOf(table->source());
        std::vector<const PieceKindInfo*> kinds;
        for (const PieceKindInfo& k : kPieceKinds) {
            // Collected in the order of kPieceKinds, not of the file, so the message about two
            // kinds names them in table order.
            if (!k.key.empty() && table->contains(k.key)) kinds.push_back(&k);
        }
        if (kinds.empty()) {
            Fail(piece.at, where + " needs one of " + JoinOr(keys));
            return;
        }
        if (kinds.size() > 1) {
            Fail(*table->get(kinds[1]->key), where + " is both " + Quoted(kinds[0]->key) + " and " +
                                                 Quoted(kinds[1]->key) + "; a piece is one of them");
            return;
        }
        const PieceKindInfo& kind = *kinds[0];
        piece.kind = kind.kind;
        // The key is known to be present, so a false from Choice or Number here means an issue was
        // raised. The side then stays 0, which is neither left nor right, but such a level is
        // refused before a layout is built.
        if (kind.isTurn) {
            Choice(*table, kind.key, {{"left", -1}, {"right", 1}}, piece.side);
        } else if (kind.kind == PieceKind::Straight) {
            Number(*table, kind.key, Limits::STRAIGHT_MIN, Limits::STRAIGHT_MAX, piece.length);
        } else if (kind.kind == PieceKind::DeadEnd) {
            const toml::node& flag = *table->get(kind.key);
            if (!flag.is_boolean()) {
                Fail(flag, Quoted(kind.key) + " must be a boolean (true), not " + TypeName(flag.type()));
            } else if (!flag.as_boolean()->get()) {
                // The flag carries no information beyond its presence, so false would leave a
                // piece of no kind.
                Fail(flag, Quoted(kind.key) + " can only be true");
            }
        }
        // A radius on a piece that does not turn is reported instead of being ignored. Without
        // one, the other branch does nothing, and the piece keeps the default radius.
        if (const toml::node* radius = table->get("radius"); radius != nullptr && !kind.isTurn) {
            Fail(*radius, "'radius' belongs to the turns (" + JoinOr(PieceKeys(true)) + "), not to a " +
                              std::string(kind.key) + " piece");
        } else {
            Number(*table, "radius", Limits::RADIUS_MIN, Limits::RADIUS_MAX, piece.radius);
        }
        // Reached even when a value was wrong, so that the count stays right for the 'piece'
        // references checked later.
        desc.pieces.push_back(piece);
    }

    // Shared by the player and the bots. Keys that are missing leave `car` as the caller prepared
    // it: the player starts from PLAYER_DISTANCE, a bot from 0. The limits are only coarse;
    // whether the car stands on the road is for CheckLevel.
    void CarStart(const toml::table& table, LevelDesc::CarStart& car) {
        constexpr double kFar = Limits::COORDINATE_MAX;
        Number(table, "distance", 0.0, kFar, car.distance);
        Number(table, "lane", -kFar, kFar, car.lane);
    }

    void Player(const toml::table& root) {
        // A level without [player] still has a player's car, so problems with its start are shown
        // at [track]. Track must have run by now.
        desc.player.at = desc.trackAt;
        const toml::table* player = Table(root, "player");
        if (player == nullptr) return;
        CheckKeys(*player, {"distance", "lane", "reach"}, "[player]");
        desc.player.at = SourceOf(player->source());
        CarStart(*player, desc.player);
        Number(*player, "reach", Limits::REACH_MIN, Limits::REACH_MAX, desc.playerReach);
    }

    // Reach and wheel spin are written once for all bots; only distance and lane belong to each
    // car.
    void Bots(const toml::table& root) {
        const toml::table* bots = Table(root, "bots");
        if (bots == nullptr) return;
        CheckKeys(*bots, {"reach", "wheel_spin", "cars"}, "[bots]");
        Number(*bots, "reach", Limits::REACH_MIN, Limits::REACH_MAX, desc.botReach);
        Number(*bots, "wheel_spin", 0.0, Limits::WHEEL_SPIN_MAX, desc.botWheelSpin);
        const toml::array* cars = Array(*bots, "cars", Limits::MAX_BOTS);
        if (cars == nullptr) return;
        for (size_t i = 0; i < cars->size(); ++i) {
            std::string where = "bot " + std::to_string(i + 1);
            const toml::table* car = Entry(*cars->get(i), where, "{ distance = 20, lane = -3 }");
            if (car == nullptr) continue;
            CheckKeys(*car, {"distance", "lane"}, where);
            LevelDesc::CarStart start;
            start.at = SourceOf(car->source());
            // Required, unlike 'lane': the default of 0 would silently put the bot at the very
            // start of the road. Reading goes on, so a wrong 'lane' is reported too.
            if (!car->contains("distance")) Fail(start.at, where + " needs a 'distance' along the track");
            CarStart(*car, start);
            desc.bots.push_back(start);
        }
    }

    // The piece an entry refers to, counted from 1 in the file and from 0 in the description.
    void PieceRef(const toml::table& table, const std::string& where, const Source& at, int& piece) {
        if (!table.contains("piece")) {
            Fail(at, where + " needs a 'piece', the number of the piece it lies on (counted from 1)");
            return;
        }
        // When no piece could be read, any number up to the general limit is accepted, so a broken
        // track does not add an issue for each hint and wall.
        int count = desc.pieces.empty() ? Limits::MAX_PIECES : static_cast<int>(desc.pieces.size());
        int number = 0;
        // In a track of five pieces, 'piece = 3' gives index 2 and 'piece = 6' is refused. On
        // failure `piece` stays 0.
        if (Integer(table, "piece", 1, count, number)) piece = number - 1;
    }

    void Hints(const toml::table& root) {
        const toml::array* hints = Array(root, "hints", Limits::MAX_HINTS);
        if (hints == nullptr) return;
        for (size_t i = 0; i < hints->size(); ++i) {
            std::string where = "hint " + std::to_string(i + 1);
            const toml::table* table = Entry(*hints->get(i), where, "{ kind = \"sling\", piece = 2 }");
            if (table == nullptr) continue;
            CheckKeys(*table, {"kind", "piece", "offset"}, where);
            LevelDesc::Hint hint;
            hint.at = SourceOf(table->source());
            // Choice writes an int, so the kind passes through one. The numbers in the options
            // below must equal the values of HintKind, or the cast back would give the wrong hint.
            int kind = static_cast<int>(hint.kind);
            if (!table->contains("kind")) Fail(hint.at, where + " needs a 'kind': \"sling\" or \"push\"");
            if (Choice(*table, "kind", {{"push", 1}, {"sling", 2}}, kind))
                hint.kind = static_cast<LevelDesc::HintKind>(kind);
            PieceRef(*table, where, hint.at, hint.piece);
            // May be negative, which puts the trigger before the piece's start.
            Number(*table, "offset", -Limits::COORDINATE_MAX, Limits::COORDINATE_MAX, hint.offset);
            desc.hints.push_back(hint);
        }
    }

    void ActiveWalls(const toml::table& root) {
        const toml::array* walls = Array(root, "active_walls", Limits::MAX_ACTIVE_WALLS);
        if (walls == nullptr) return;
        for (size_t i = 0; i < walls->size(); ++i) {
            std::string where = "active wall " + std::to_string(i + 1);
            const toml::table* table = Entry(*walls->get(i), where, "{ piece = 3, offset = 20 }");
            if (table == nullptr) continue;
            CheckKeys(*table, {"piece", "offset", "width", "lane"}, where);
            LevelDesc::ActiveWall wall;
            wall.at = SourceOf(table->source());
            PieceRef(*table, where, wall.at, wall.piece);
            Number(*table, "offset", -Limits::COORDINATE_MAX, Limits::COORDINATE_MAX, wall.offset);
            // A written width is at least 1, so 0 arises only when the key is left out, and keeps
            // its meaning of the full road. The upper limit is the widest road a level can have,
            // from wall to wall.
            Number(*table, "width", 1.0, 2.0 * Limits::HALF_WIDTH_MAX, wall.width);
            Number(*table, "lane", -Limits::HALF_WIDTH_MAX, Limits::HALF_WIDTH_MAX, wall.lane);
            desc.activeWalls.push_back(wall);
        }
    }

    void Finish(const toml::table& root) {
        const toml::table* finish = Table(root, "finish");
        if (finish == nullptr) return;
        CheckKeys(*finish, {"runout"}, "[finish]");
        desc.finishAt = SourceOf(finish->source());
        Number(*finish, "runout", Limits::RUNOUT_MIN, Limits::RUNOUT_MAX, desc.runout);
        // Looks at the last piece, so the track has to be read first. The table is refused even
        // when it is empty, since it has nothing to act on.
        if (!desc.pieces.empty() && !desc.HasFinish()) {
            Fail(desc.finishAt, "[finish] is given, but the track ends in a dead end and has no finish line");
        }
    }

    void Hud(const toml::table& root) {
        const toml::table* hud = Table(root, "hud");
        if (hud == nullptr) return;
        CheckKeys(*hud, {"popup_hide_time"}, "[hud]");
        Number(*hud, "popup_hide_time", Limits::POPUP_HIDE_TIME_MIN, Limits::POPUP_HIDE_TIME_MAX,
               desc.popupHideTime);
    }

    // Without this table `starCoins` stays empty and the level gives no stars. A table that is
    // there must list at least one number.
    void Stars(const toml::table& root) {
        const toml::table* stars = Table(root, "stars");
        if (stars == nullptr) return;
        CheckKeys(*stars, {"coins"}, "[stars]");
        desc.starsAt = SourceOf(stars->source());
        const toml::array* coins = Array(*stars, "coins", 3);
        if (coins == nullptr || coins->empty()) {
            // A null array with the key present means Array has already reported it; a second
            // message would only repeat that. This one is for a missing or an empty list.
            if (coins != nullptr || !stars->contains("coins"))
                Fail(desc.starsAt,
                     "[stars] needs 'coins': one to three rising numbers such as [150, 300, 450]");
            return;
        }
        for (size_t i = 0; i < coins->size(); ++i) {
            const toml::node& node = *coins->get(i);
            const auto* value = node.as_integer();
            const std::string where = "star " + std::to_string(i + 1);
            if (value == nullptr) {
                Fail(node, where + " must be a whole number of coins, not " + TypeName(node.type()));
                continue;
            }
            if (value->get() < 1 || value->get() > Limits::STAR_COINS_MAX) {
                Fail(node, where + " is " + std::to_string(value->get()) + " coins; allowed from 1 to " +
                               std::to_string(Limits::STAR_COINS_MAX));
                continue;
            }
            const int c = static_cast<int>(value->get());
            // Compared with the last number accepted, and equal is not enough: in [150, 300, 300]
            // the third is refused, as star 3 must need more coins than star 2 (300).
            if (!desc.starCoins.empty() && c <= desc.starCoins.back()) {
                Fail(node, where + " needs more coins than star " + std::to_string(i) + " (" +
                               std::to_string(desc.starCoins.back()) + ")");
                continue;
            }
            desc.starCoins.push_back(c);
        }
    }

    // Track goes first because Player, the piece references and Finish use what it stored. The
    // others run even if it failed, so their mistakes are reported in the same pass.
    void Level(const toml::table& root) {
        CheckKeys(root, {"track", "player", "bots", "hints", "active_walls", "finish", "hud", "stars"},
                  "the level");
        if (const toml::table* track = Table(root, "track")) {
            Track(*track);
        } else if (!root.contains("track")) {
            // Only for a track that is not there at all; one of the wrong type was reported by
            // Table. With no place to point at, the issue goes to the top of the file.
            Fail(Source{1, 1}, "the level has no [track]");
        }
        Player(root);
        Bots(root);
        Hints(root);
        ActiveWalls(root);
        Finish(root);
        Hud(root);
        Stars(root);
        // Pieces that were refused or left at defaults would give a meaningless sum, so the length
        // is measured only on a description without issues.
        if (issues.empty()) Length();
    }

    // The racing line from the start to the end of the run-out, against the most any level may ask.
    void Length() {
        // The run-out lies behind the finish line, so a track that ends in a dead end does not
        // count it.
        double length = desc.HasFinish() ? desc.runout : 0.0;
        for (const auto& p : desc.pieces) {
            if (p.kind == PieceKind::Straight) length += p.length;
            // The length of an arc: a turn of 90 degrees at radius 20 adds 20 * pi * 0.5, about
            // 31.4 units. A dead end adds nothing.
            if (IsTurn(p.kind)) length += p.radius * engine::Pi<double>() * (TurnDegrees(p.kind) / 180.0);
        }
        if (length > Limits::TRACK_LENGTH_MAX) {
            Fail(desc.trackAt, "the track is " + NumberText(length) +
                                   " units long, run-out included; at most " +
                                   NumberText(Limits::TRACK_LENGTH_MAX));
        }
    }
};

LoadError Refuse(std::string_view fileName, std::vector<LoadError::Issue> issues) {
    std::stable_sort(issues.begin(), issues.end(), [](const LoadError::Issue& a, const LoadError::Issue& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return LoadError{std::string(fileName), std::move(issues)};
}

// Works in stages: nesting depth, syntax, the tables' contents, then the rules of CheckLevel. Each
// stage needs the one before it to have succeeded, so the issues returned come from a single
// stage.
std::variant<LevelDesc, LoadError> Parse(std::string_view text, std::string_view fileName) {
    // An editor's byte-order mark is no part of the TOML.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Has to come before toml::parse, so that text nested beyond the limit does not reach the
    // parser.
    if (auto deep = FindDeepNesting(text, Limits::MAX_NESTING)) return Refuse(fileName, {*deep});
#if TOML_EXCEPTIONS
    // Declared outside the try block because the reader below needs it. toml++ throws on a syntax
    // error in this configuration and returns a result to test in the other; both report the one
    // error it stopped at.
    toml::table root;
    try {
        root = toml::parse(ReplaceUnsafeCharacters(text), fileName);
    } catch (const toml::parse_error& e) {
        return Refuse(fileName, {{SourceOf(e.source()).line, SourceOf(e.source()).column,
                                  std::string(e.description())}});
    }
#else
    toml::parse_result parsed = toml::parse(ReplaceUnsafeCharacters(text), fileName);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        return Refuse(fileName, {{SourceOf(e.source()).line, SourceOf(e.source()).column,
                                  std::string(e.description())}});
    }
    // The table is moved out of the result, so `parsed` is not to be used after this.
    toml::table root = std::move(parsed).table();
#endif
    LevelDesc desc;
    desc.fileName = std::string(fileName);
    Reader reader(desc);
    reader.Level(root);
    if (!reader.issues.empty()) return Refuse(fileName, std::move(reader.issues));
    // The layout is built only from a description that was read without issues and is within the
    // length limit. CheckLevel expects the layout of this very description.
    std::vector<LoadError::Issue> issues = CheckLevel(desc, BuildTrackLayout(desc));
    if (!issues.empty()) return Refuse(fileName, std::move(issues));
    return desc;
}

}  // namespace

// Turns any standard exception, such as running out of memory, into a LoadError, so callers have
// one way to learn of failure. Position 0, 0 says that the problem has no place in the text.
std::variant<LevelDesc, LoadError> ParseLevel(std::string_view text, std::string_view fileName) {
    try {
        return Parse(text, fileName);
    } catch (const std::exception& e) {
        return Refuse(fileName, {{0, 0, std::string("cannot be read: ") + e.what()}});
    }
}

// `name` serves both to open the file and to label its issues. A file that cannot be read gives
// the same kind of error as a bad level, with the reason from RegularFile.
std::variant<LevelDesc, LoadError> LoadLevelFile(const std::filesystem::path& path) {
    std::string name = path.string();
    const engine::RegularFile::Text file = engine::RegularFile::Read(name, Limits::MAX_FILE_BYTES);
    if (!file.Ok()) return Refuse(name, {{0, 0, "cannot read the level file: " + file.reason}});
    return ParseLevel(file.text, name);
}

}  // namespace content
