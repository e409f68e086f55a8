#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/ModelsSO.h"

namespace engine {
class SettingsStore;
}

namespace game {

/// The one persistent game state of a run: race flags, switches, coins, the current
/// level and the bot car-model pools; the only reader of the saved progress.
class GameManager : public engine::Component {
public:
    /// The single instance; null until the first GameManager is created.
    static GameManager* Instance;

    bool isGamePlaying = false;
    bool isHintEnable = false;
    bool isGameFinished = false;
    bool isVibro = true;
    bool isSound = true;
    int32_t bonusPoints = 0;
    std::shared_ptr<const ModelsSO> simpleCars;
    std::shared_ptr<const ModelsSO> hardCars;
    std::vector<engine::Template> simpleCarsPool;
    std::vector<engine::Template> hardCarsPool;
    int32_t difficultyPercent = 30;
    int32_t earnedCoins = 0;
    int32_t totalMoney = 0;
    int32_t currentLevel = 1;

    void OnCreate() override;
    void OnDestroy() override;

    /// Resets the per-level state and reloads the saved progress and the pools.
    void GameInit();
    /// Reads "Money", "CurrentLevel", "Vibro", "Sound" (defaults for absent keys). A
    /// negative Money reads as absent and a CurrentLevel outside 1 to MAX_LEVELS as level 1,
    /// each with one warning for the life of the manager.
    void InitSavedData();
    /// Writes the four keys; Money = BankedMoney().
    void UpdateSavedData();
    /// earnedCoins + totalMoney, saturated at the int32 range: what a finish banks.
    int32_t BankedMoney() const;

    /// Clears the instance; test set-up calls it.
    static void ResetInstance() { Instance = nullptr; }

private:
    void SingletonInit();
    static void WarnOnce(bool& warned, const std::string& message);
    engine::SettingsStore* Store() const;

    bool _moneyWarned = false;
    bool _levelWarned = false;
};

}  // namespace game
