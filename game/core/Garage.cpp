/*
 * Reads and changes car ownership directly in the settings store, keeping no copy of its own. Buy,
 * Select and CurrentItem all go through OwnedMask, so a damaged mask is treated alike everywhere.
 * Items are numbered 0 to 29 in the mask, while the driven car is stored as two decimal digits.
 */
#include "game/core/Garage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// With 30 items this sets bits 0 to 29; a stored bit above them marks the whole value as garbled.
constexpr int32_t kAllItems = static_cast<int32_t>((1u << Garage::ITEMS) - 1u);
constexpr int32_t kDefaultBit = 1 << Garage::DEFAULT_ITEM;
}  // namespace

int32_t Garage::OwnedMask(const engine::SettingsStore* store) {
    if (!store || !store->HasKey(CARS)) return kDefaultBit;
    const int32_t stored = store->GetInt(CARS);
    if (stored < 0 || (stored & ~kAllItems) != 0) {
        engine::LogWarning("settings: Cars=" + std::to_string(stored) +
                           " names no set of cars; the default car is used");
        return kDefaultBit;
    }
    return stored | kDefaultBit;
}

int Garage::CurrentItem(const engine::SettingsStore* store) {
    if (!store || !store->HasKey(CAR)) return DEFAULT_ITEM;
    const int value = store->GetInt(CAR);
    // 23 splits into design 2 and paint 3, which is item 13; 27 fails because paint 7 does not
    // exist. The sign needs its own test, since -3 splits into 0 and -3, both below their limits.
    const int design = value / 10, paint = value % 10;
    const bool named = value >= 0 && design < DESIGNS && paint < PAINTS;
    if (!named || !Owns(OwnedMask(store), ItemOf(design, paint))) {
        engine::LogWarning("settings: Car=" + std::to_string(value) +
                           " is no car owned; the default car is used");
        return DEFAULT_ITEM;
    }
    return ItemOf(design, paint);
}

Garage::Purchase Garage::Buy(engine::SettingsStore& store, GameManager& gm, int item, int32_t price) {
    if (item < 0 || item >= ITEMS || price < 0) return Purchase::NoSuchCar;
    const int32_t owned = OwnedMask(&store);
    if (Owns(owned, item)) return Purchase::AlreadyOwned;
    if (gm.totalMoney < price) return Purchase::TooPoor;
    // Each refusal has returned by now, so a failed purchase leaves both the coins and the store
    // untouched.
    gm.totalMoney -= price;
    store.SetInt(Constants::PrefsTags::MONEY, gm.totalMoney);
    store.SetInt(CARS, owned | (1 << item));
    store.SetInt(CAR, CarValue(item));
    return Purchase::Bought;
}

bool Garage::Select(engine::SettingsStore& store, int item) {
    if (!Owns(OwnedMask(&store), item)) return false;
    store.SetInt(CAR, CarValue(item));
    return true;
}

}  // namespace game
