#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace content {

struct LevelScreens;

/// The records on the level's screens: the stars and best on the start screen, and the
/// animated stars, "NEW BEST", the breakdown and the best on the finish card (made taller
/// for them), with the tally of the race they are counted from.
struct RecordScreens {
    static constexpr const char* NEW_BEST_TAG = "NewBest";
    /// The object holding the RaceTally and the FinishRecords.
    static constexpr const char* RECORDS_TAG = "RaceRecords";

    /// `dailyDate` (YYYYMMDD) keeps the records as the daily track's; 0: the level's own.
    static void Build(engine::Engine& e, const LevelScreens& screens, const std::vector<int>& starCoins,
                      int dailyDate = 0);
};

}  // namespace content
