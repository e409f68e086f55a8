#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

/// The saved records beside the progress: each level's best ("Best_N"), the daily track's
/// best and its date, and the stars a number of coins earns.
struct SavedRecords {
    static constexpr const char* DAILY_BEST = "DailyBest";
    static constexpr const char* DAILY_DATE = "DailyDate";

    /// "Best_" and the level number.
    static std::string BestKey(int level);
    /// The stored best under `key`, or -1 when there is none. A value no attempt can
    /// score (below 0) is dropped with a warning and reads as none.
    static int ReadBest(const engine::SettingsStore* store, std::string_view key);
    /// The daily track's best for `date` (YYYYMMDD), or -1: a best of another day is none.
    static int ReadDailyBest(const engine::SettingsStore* store, int date);
    /// How many of the rising thresholds `coins` reaches (0 to thresholds.size()).
    static int StarsFor(int coins, const std::vector<int>& thresholds);
};

}  // namespace game
