/*
 * Looks up stored bests and counts stars, with -1 as the common answer for no record. It only
 * reads the store, so a dropped value stays there until something else overwrites it.
 */
#include "game/core/SavedRecords.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace game {

std::string SavedRecords::BestKey(int level) {
    return "Best_" + std::to_string(level);
}

int SavedRecords::ReadBest(const engine::SettingsStore* store, std::string_view key) {
    // -1 lies outside the accepted scores, so a stored best of 0 still counts as a record.
    if (!store || !store->HasKey(key)) return -1;
    const int value = store->GetInt(key);
    if (value < 0) {
        engine::LogWarning("settings: " + std::string(key) + "=" + std::to_string(value) +
                           " is no score; the line is dropped");
        return -1;
    }
    return value;
}

int SavedRecords::ReadDailyBest(const engine::SettingsStore* store, int date) {
    if (!store || !store->HasKey(DAILY_DATE) || store->GetInt(DAILY_DATE) != date) return -1;
    return ReadBest(store, DAILY_BEST);
}

int SavedRecords::StarsFor(int coins, const std::vector<int>& thresholds) {
    int stars = 0;
    // Reaching a threshold exactly counts: 20 coins against 10, 20 and 30 give 2 stars.
    for (int t : thresholds)
        if (coins >= t) ++stars;
    return stars;
}

}  // namespace game
