/*
 * Holds the state of the run and moves it between memory and the settings store. Creation claims
 * the single instance, then GameInit clears the race state, reads the store and refills the car
 * pools. During play, coins gather in earnedCoins apart from the stored total; UpdateSavedData
 * writes their sum.
 */
#include "game/core/GameManager.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Constants.h"
#include "game/sdk/AnalyticsSdk.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

void GameManager::OnCreate() {
    SingletonInit();
    GameInit();
    AnalyticsSdk::Start();
}

void GameManager::OnDestroy() {
    // The comparison keeps a duplicate's destruction from clearing the pointer to the surviving
    // manager.
    if (Instance == this) Instance = nullptr;  // only at shutdown: the instance survives every load
}

void GameManager::SingletonInit() {
    if (!Instance) {
        Instance = this;
        GetEngine().KeepAcrossLoads(Object());
    } else {
        GetEngine().Destroy(Object());
    }
}

engine::SettingsStore* GameManager::Store() const {
    return GetEngine().FindSystem<engine::SettingsStore>();
}

void GameManager::GameInit() {
    earnedCoins = 0;
    isGamePlaying = false;
    isHintEnable = false;
    isGameFinished = false;
    // totalMoney is read anew and earnedCoins is already 0, so coins that UpdateSavedData has not
    // stored before this are gone.
    InitSavedData();
    simpleCarsPool = simpleCars ? simpleCars->GetModels() : std::vector<engine::Template>{};
    hardCarsPool = hardCars ? hardCars->GetModels() : std::vector<engine::Template>{};
}

void GameManager::InitSavedData() {
    using P = Constants::PrefsTags;
    engine::SettingsStore* s = Store();
    // A missing store and a missing key both give the fallback: 100 coins, level 1, vibration and
    // sound on.
    auto read = [s](const char* key, int fallback) {
        return (s && s->HasKey(key)) ? s->GetInt(key) : fallback;
    };
    totalMoney = read(P::MONEY, Constants::IngameValues::START_MONEY);
    currentLevel = read(P::CURRENT_LEVEL, 1);
    // Damaged or hand-edited values are mended here, where every path reads them (boot, the
    // restart of the HUD), so none of them sees a level with no scene or a debt of coins.
    if (totalMoney < 0) {
        WarnOnce(_moneyWarned, "settings: Money=" + std::to_string(totalMoney) +
                                   " is not a coin total; starting from " +
                                   std::to_string(Constants::IngameValues::START_MONEY));
        totalMoney = Constants::IngameValues::START_MONEY;
    }
    if (currentLevel < 1 || currentLevel > Constants::IngameValues::MAX_LEVELS) {
        WarnOnce(_levelWarned,
                 "settings: CurrentLevel=" + std::to_string(currentLevel) + " is not a level (1 to " +
                     std::to_string(Constants::IngameValues::MAX_LEVELS) + "); playing level 1");
        currentLevel = 1;
    }
    isVibro = read(P::VIBRO, 1) != 0;
    isSound = read(P::SOUND, 1) != 0;
}

// Mending changes only the fields, so a reload before the next UpdateSavedData meets the same bad
// value again; the flag keeps the line from repeating.
void GameManager::WarnOnce(bool& warned, const std::string& message) {
    if (!warned) engine::LogWarning(message);
    warned = true;
}

int32_t GameManager::BankedMoney() const {
    // An edited or damaged total near the int32 limit must not wrap around.
    int64_t sum = static_cast<int64_t>(earnedCoins) + static_cast<int64_t>(totalMoney);
    // With 2147483600 banked and 100 earned, the 64-bit sum 2147483700 is cut to 2147483647.
    if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void GameManager::UpdateSavedData() {
    using P = Constants::PrefsTags;
    engine::SettingsStore* s = Store();
    if (!s) return;
    // Neither total changes here, so a second call before the next GameInit does not count the
    // earnings twice: 100 banked and 30 earned store 130 both times.
    s->SetInt(P::MONEY, BankedMoney());
    s->SetInt(P::CURRENT_LEVEL, currentLevel);
    s->SetInt(P::VIBRO, isVibro ? 1 : 0);
    s->SetInt(P::SOUND, isSound ? 1 : 0);
}

}  // namespace game
