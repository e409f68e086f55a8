#pragma once
#include <cstdint>

namespace engine {
class SettingsStore;
}

namespace game {

class GameManager;

/// The garage's rules: which looks of the player's car are owned ("Cars", one bit an item),
/// which one is driven ("Car" = design × 10 + paint), and what buying one does to the coins.
/// A look changes nothing but the picture: every car drives, collides and hooks the same.
struct Garage {
    static constexpr int DESIGNS = 6;
    static constexpr int PAINTS = 5;
    static constexpr int ITEMS = DESIGNS * PAINTS;  ///< within the 31 bits of a positive int32
    static_assert(ITEMS <= 31, "\"Cars\" keeps one bit a look in a positive int32");
    static_assert(PAINTS <= 10, "\"Car\" writes the paint as the last decimal digit");
    static constexpr const char* CAR = "Car";
    static constexpr const char* CARS = "Cars";
    /// The car every player has: the first design in the first paint.
    static constexpr int DEFAULT_ITEM = 0;

    static int ItemOf(int design, int paint) { return design * PAINTS + paint; }
    static int DesignOf(int item) { return item / PAINTS; }
    static int PaintOf(int item) { return item % PAINTS; }
    /// The "Car" value of an item.
    static int CarValue(int item) { return DesignOf(item) * 10 + PaintOf(item); }

    /// The owned items as stored; a garbled "Cars" (negative, or bits past the last item)
    /// gives the default car alone, with a warning. The default car is always owned.
    static int32_t OwnedMask(const engine::SettingsStore* store);
    static bool Owns(int32_t mask, int item) { return item >= 0 && item < ITEMS && (mask >> item) & 1; }
    /// The item driven: the stored "Car" when it names an owned look, else the default
    /// (a garbled line with a warning).
    static int CurrentItem(const engine::SettingsStore* store);

    enum class Purchase { Bought, AlreadyOwned, TooPoor, NoSuchCar };
    /// Buys `item` for `price` out of the banked total alone (GameManager.totalMoney, never
    /// the unbanked earnedCoins), never below 0, and drives it. "Money", "Cars" and "Car"
    /// are stored together, so the frame's one save holds all three: the next finish, which
    /// stores earnedCoins + totalMoney, cannot refund the price.
    static Purchase Buy(engine::SettingsStore& store, GameManager& gm, int item, int32_t price);
    /// Drives an owned item ("Car"); false when it is not owned.
    static bool Select(engine::SettingsStore& store, int item);
};

}  // namespace game
