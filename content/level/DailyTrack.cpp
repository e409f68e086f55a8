#include "content/level/DailyTrack.h"

#include <sstream>
#include <variant>
#include <vector>

#include "content/level/LevelLoader.h"
#include "content/level/PieceKinds.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Random.h"

namespace content {

namespace {

/// Drafts drawn for one candidate before it gives up on the checker (it rarely needs two).
constexpr int kDrafts = 64;

struct Piece {
    PieceKind kind = PieceKind::Straight;
    int length = 0;  // straights
    int side = 0;    // turns: +1 right, -1 left
    int radius = 12;
};

/// The track heads north, east or west, never south, so it cannot run back into itself:
/// from north it turns left or right; from east or west it turns back north, or takes a
/// hairpin round to the other side. Short straights make S-bends and chicanes.
std::vector<Piece> DrawPieces(engine::Random& r, int& hairpins) {
    std::vector<Piece> pieces{{PieceKind::Straight, 140 + 10 * r.Range(0, 3)}};
    int heading = 0;  // -1 west, 0 north, +1 east
    const int turns = r.Range(7, 10);
    hairpins = 0;
    for (int t = 0; t < turns; ++t) {
        Piece turn;
        if (heading == 0) {
            turn.kind = PieceKind::Corner;
            turn.side = r.Range(0, 2) ? 1 : -1;
            heading = turn.side;
        } else if (hairpins < 2 && r.Range(0, 4) == 0) {
            // Round to the north: from the east that is a left hairpin.
            turn.kind = PieceKind::UTurn;
            turn.side = -heading;
            turn.radius = 13;
            heading = -heading;
            ++hairpins;
        } else {
            turn.kind = PieceKind::Corner;
            turn.side = -heading;
            heading = 0;
        }
        if (turn.kind == PieceKind::Corner) turn.radius = 12 + r.Range(0, 2);
        pieces.push_back(turn);
        const bool last = t + 1 == turns;
        const bool quick = !last && turn.kind == PieceKind::Corner && r.Range(0, 5) == 0;
        const int length = last ? 160 : quick ? 55 + 5 * r.Range(0, 2) : 110 + 10 * r.Range(0, 10);
        pieces.push_back({PieceKind::Straight, length});
    }
    return pieces;
}

std::string Text(int date, int candidate, engine::Random& r) {
    int hairpins = 0;
    const std::vector<Piece> pieces = DrawPieces(r, hairpins);
    std::ostringstream s;
    s << "# The daily track of " << date << " (candidate " << candidate + 1
      << "): " << (pieces.size() - 1) / 2
      << " turns.\n[track]\nstart = [0, 0]\nheading = \"north\"\nhalf_width = 9\npieces = [\n";
    int turns = 0;
    std::vector<int> afterHairpin;  // pieces (counted from 1) that leave a hairpin, with its side
    std::vector<int> hairpinSide;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const char* side = p.side > 0 ? "\"right\"" : "\"left\"";
        if (p.kind == PieceKind::Straight) {
            s << "  { " << InfoOf(p.kind).key << " = " << p.length << " },\n";
        } else {
            ++turns;
            s << "  { " << InfoOf(p.kind).key << " = " << side << ", radius = " << p.radius << " },\n";
            if (p.kind == PieceKind::UTurn && pieces[i + 1].length >= 110) {
                afterHairpin.push_back(static_cast<int>(i) + 2);
                hairpinSide.push_back(p.side);
            }
        }
    }
    s << "]\n\n[player]\ndistance = 20\n\n[bots]\ncars = [\n";
    // Bots in both lanes, some ahead of the player and some beside; levels 3 to 5 have three to five.
    const int bots = r.Range(3, 6);
    int distance = 6;
    for (int b = 0; b < bots; ++b) {
        distance += b == 0 ? r.Range(0, 3) : 20 + 4 * r.Range(0, 10);
        s << "  { distance = " << distance << ", lane = " << (r.Range(0, 2) ? 5 : -5) << " },\n";
    }
    s << "]\n";
    // Out of a hairpin the car runs on its inner side: a wall there closes that half of the
    // road behind the player, for the bots that follow.
    for (size_t w = 0; w < afterHairpin.size(); ++w) {
        if (r.Range(0, 3) == 0) continue;
        s << "\n[[active_walls]]\npiece = " << afterHairpin[w] << "\noffset = " << 70 + 10 * r.Range(0, 3)
          << "\nwidth = 9\nlane = " << (hairpinSide[w] > 0 ? "3.5" : "-3.5") << "\n";
    }
    // About forty coins a good drift: one star for a third of the turns drifted well.
    const int perTurn = 13;
    s << "\n[stars]\ncoins = [" << perTurn * turns << ", " << 2 * perTurn * turns << ", "
      << 3 * perTurn * turns << "]\n";
    return s.str();
}

}  // namespace

bool DailyTrack::IsDate(int d) {
    const int year = d / 10000, month = d / 100 % 100, day = d % 100;
    if (year < 2000 || year > 2999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int DailyTrack::NextDate(int d) {
    if (IsDate(d + 1)) return d + 1;
    const int year = d / 10000, month = d / 100 % 100;
    return month == 12 ? (year + 1) * 10000 + 101 : year * 10000 + (month + 1) * 100 + 1;
}

std::string DailyTrack::Generate(int date, int candidate) {
    for (int draft = 0; draft < kDrafts; ++draft) {
        engine::Random r(static_cast<uint64_t>(date) * 1000003ull +
                         static_cast<uint64_t>(candidate) * 131ull + static_cast<uint64_t>(draft));
        std::string text = Text(date, candidate, r);
        if (std::holds_alternative<LevelDesc>(ParseLevel(text, "daily.toml"))) return text;
    }
    return ShippedLevelText(FALLBACK_LEVEL);
}

}  // namespace content
