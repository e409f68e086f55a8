#pragma once
#include <string>

namespace content {

/// The daily track: a level file generated from a date, the same for everyone on that day
/// and on every platform (integer draws from the engine's own generator). It is made of the
/// pieces of the shipped levels: straights, corners and hairpins with their radii, bots,
/// active walls out of the hairpins, and stars; about as hard as levels 3 to 5. Every text
/// it gives passes the level checker; the game still proves a candidate by driving it before
/// it offers it (DailyProof), and moves on to the next one when that fails.
struct DailyTrack {
    /// Candidates tried before the shipped fallback.
    static constexpr int MAX_CANDIDATES = 6;
    /// The shipped level played when no candidate of the day passes.
    static constexpr int FALLBACK_LEVEL = 4;

    /// A real calendar day written YYYYMMDD (years 2000 to 2999).
    static bool IsDate(int yyyymmdd);
    /// The day after `yyyymmdd`.
    static int NextDate(int yyyymmdd);
    /// The level file of the day's candidate `candidate` (0 first).
    static std::string Generate(int yyyymmdd, int candidate);
};

}  // namespace content
