#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace content {

/// What a stretch of road is. The kinds with a key are what a level file's pieces are
/// written as; the others the track builder adds on its own.
enum class PieceKind {
    Straight,
    Corner,   ///< a quarter turn around a grapple post
    UTurn,    ///< a half turn around a grapple post
    DeadEnd,  ///< the wall that closes a track without a finish; no length
    Start,    ///< the wall behind the start point; no length
    Runout,   ///< the straight after the finish line, closed by a wall
};

/// One row of the table of piece kinds.
struct PieceKindInfo {
    PieceKind kind;
    /// The key a level file writes the piece under; empty for the builder's own kinds.
    std::string_view key;
    /// How far the road turns over the piece, degrees; 0 on a piece that does not turn.
    float turnDegrees;
    /// A turn has a grapple post at its pivot and a `side` and `radius` in the file.
    bool isTurn;
};

/// Every piece kind, in the enum's order. The loader reads the keys from here, and the
/// builder, the checks, the driver and the scene the turns and their angles.
inline constexpr std::array<PieceKindInfo, 6> kPieceKinds{{
    {PieceKind::Straight, "straight", 0.f, false},
    {PieceKind::Corner, "corner", 90.f, true},
    {PieceKind::UTurn, "uturn", 180.f, true},
    {PieceKind::DeadEnd, "dead_end", 0.f, false},
    {PieceKind::Start, "", 0.f, false},
    {PieceKind::Runout, "", 0.f, false},
}};

constexpr const PieceKindInfo& InfoOf(PieceKind kind) {
    return kPieceKinds[static_cast<size_t>(kind)];
}
constexpr bool IsTurn(PieceKind kind) {
    return InfoOf(kind).isTurn;
}
constexpr float TurnDegrees(PieceKind kind) {
    return InfoOf(kind).turnDegrees;
}
/// The turn in quarter turns of the grid (2 for a u-turn).
constexpr int TurnQuarters(PieceKind kind) {
    return static_cast<int>(TurnDegrees(kind) / 90.f);
}

namespace detail {
// Every row stands at its kind's place, and a piece turns exactly when it is a turn, by
// whole quarters: the track stays on the right-angled grid.
constexpr bool PieceKindsAreWellFormed() {
    for (size_t i = 0; i < kPieceKinds.size(); ++i) {
        const PieceKindInfo& row = kPieceKinds[i];
        if (static_cast<size_t>(row.kind) != i) return false;
        if (row.isTurn != (row.turnDegrees > 0.f)) return false;
        const float quarters = row.turnDegrees / 90.f;
        if (quarters != static_cast<float>(static_cast<int>(quarters)) || quarters > 2.f) return false;
        if (row.isTurn && row.key.empty()) return false;
        for (size_t j = 0; j < i; ++j)
            if (!row.key.empty() && row.key == kPieceKinds[j].key) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::PieceKindsAreWellFormed(),
              "kPieceKinds: one row per kind, in order, turns by quarters");

}  // namespace content
