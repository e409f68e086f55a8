// The garage's rules: a purchase pays from the banked total only, never goes below 0 and
// stores the coins, the owned cars and the car driven together; garbled "Car" and "Cars"
// lines give the default car.
#include <gtest/gtest.h>

#include "HeadlessGameEngine.h"
#include "game/core/Garage.h"
#include "game/core/SavedRecords.h"

using namespace game;
using namespace tether::test;

namespace {

class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
    }
    std::unique_ptr<engine::Engine> e;
};

// A row of the purchase table. The result is the enum of the Garage class, which has the same name
// as this struct. The last field is expected both in the manager and in the store.
struct Purchase {
    const char* name;
    int banked;    ///< totalMoney
    int unbanked;  ///< earnedCoins of a failed attempt
    int price;
    Garage::Purchase result;
    int moneyAfter;
};

TEST_F(GarageTest, APurchasePaysFromTheBankedTotalAndStoresAllThreeKeys) {
    const Purchase cases[] = {
        {"enough banked", 1000, 0, 600, Garage::Purchase::Bought, 400},
        {"the unbanked coins do not pay", 500, 400, 600, Garage::Purchase::TooPoor, 500},
        {"the unbanked coins stay where they are", 900, 400, 600, Garage::Purchase::Bought, 300},
        {"down to exactly 0", 600, 0, 600, Garage::Purchase::Bought, 0},
        {"never below 0", 599, 0, 600, Garage::Purchase::TooPoor, 599},
        {"nothing banked buys nothing", 0, 0, 1, Garage::Purchase::TooPoor, 0},
    };
    // Design 2 with paint 3 is item 13, as there are five paints to a design: 2 * 5 + 3. The key
    // "Car" holds the same choice as 23, design in the tens and paint in the units.
    const int item = Garage::ItemOf(2, 3);
    for (const Purchase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one test, so each needs a fresh engine; otherwise the cars and coins of
        // the row before would still be stored.
        ResetGlobals();
        e = MakeEngine();
        engine::SettingsStore& store = Store(*e);
        // The money is stored before the manager is added, because the manager takes its total
        // from the store when it is created.
        store.SetInt("Money", c.banked);
        GameManager& gm = AddGameManager(*e);
        gm.earnedCoins = c.unbanked;
        EXPECT_EQ(Garage::Buy(store, gm, item, c.price), c.result);
        // With 500 banked and 400 not, the sum of 900 would cover the price of 600, yet the
        // purchase is refused. With 900 banked, 300 remain and the 400 stay untouched.
        EXPECT_EQ(gm.totalMoney, c.moneyAfter);
        EXPECT_EQ(gm.earnedCoins, c.unbanked) << "a purchase never touches the unbanked coins";
        EXPECT_EQ(store.GetInt("Money"), c.moneyAfter);
        const bool bought = c.result == Garage::Purchase::Bought;
        EXPECT_EQ(Garage::Owns(Garage::OwnedMask(&store), item), bought);
        EXPECT_EQ(Garage::CurrentItem(&store), bought ? item : Garage::DEFAULT_ITEM);
        if (bought) {
            // Bit 0 is the default car, which is in the mask although it was never bought.
            EXPECT_EQ(store.GetInt("Cars"), 1 | (1 << item));
            EXPECT_EQ(store.GetInt("Car"), 23);
        } else {
            // A refused purchase writes neither key, so the store looks as if the garage had not
            // been used.
            EXPECT_FALSE(store.HasKey("Cars"));
            EXPECT_FALSE(store.HasKey("Car"));
        }
    }
}

TEST_F(GarageTest, TheNextFinishDoesNotRefundThePurchase) {
    Store(*e).SetInt("Money", 1000);
    GameManager& gm = AddGameManager(*e);
    gm.earnedCoins = 35;  // coins of an attempt under way
    ASSERT_EQ(Garage::Buy(Store(*e), gm, Garage::ItemOf(1, 0), 600), Garage::Purchase::Bought);
    gm.UpdateSavedData();
    // 1000 - 600 + 35 = 435. The price has to come off the manager's total as well as the store,
    // because saving rewrites "Money" from that total and would otherwise put 1035 there.
    EXPECT_EQ(Store(*e).GetInt("Money"), 435);
    gm.GameInit();
    EXPECT_EQ(gm.totalMoney, 435);
}

TEST_F(GarageTest, AnOwnedCarIsNotBoughtTwiceAndCanBeDriven) {
    engine::SettingsStore& store = Store(*e);
    store.SetInt("Money", 5000);
    GameManager& gm = AddGameManager(*e);
    const int hatch = Garage::ItemOf(1, 0), van = Garage::ItemOf(2, 4);
    ASSERT_EQ(Garage::Buy(store, gm, hatch, 600), Garage::Purchase::Bought);
    ASSERT_EQ(Garage::Buy(store, gm, van, 900), Garage::Purchase::Bought);
    EXPECT_EQ(Garage::Buy(store, gm, hatch, 600), Garage::Purchase::AlreadyOwned);
    // 5000 - 600 - 900 = 3500, so the repeated purchase cost nothing. It did not change the car
    // driven either, which is still the van.
    EXPECT_EQ(gm.totalMoney, 3500);
    EXPECT_EQ(Garage::CurrentItem(&store), van);
    EXPECT_TRUE(Garage::Select(store, hatch));
    EXPECT_EQ(Garage::CurrentItem(&store), hatch);
    EXPECT_TRUE(Garage::Select(store, Garage::DEFAULT_ITEM)) << "the default car is always owned";
    EXPECT_FALSE(Garage::Select(store, Garage::ItemOf(5, 4))) << "not owned";
    // The refused Select leaves the previous choice in place.
    EXPECT_EQ(Garage::CurrentItem(&store), Garage::DEFAULT_ITEM);
    // Valid items run from 0 to ITEMS - 1, so this is the first number past the end.
    EXPECT_EQ(Garage::Buy(store, gm, Garage::ITEMS, 1), Garage::Purchase::NoSuchCar);
}

TEST_F(GarageTest, AGarbledCarOrCarsLineGivesTheDefaultCar) {
    // Each row damages one thing. Car 63 means design 6 and 7 means paint 7, both out of range
    // although the mask owns all 30 items. A mask that is negative or has bit 30 set is rejected
    // as a whole, even though bit 13 is set in it.
    struct Case {
        const char* name;
        bool hasCars;
        int cars;
        int car;
        int item;  ///< what is driven
    } cases[] = {
        {"an owned car", true, 1 | (1 << 13), 23, 13},
        {"a car not owned", true, 1, 23, Garage::DEFAULT_ITEM},
        {"no Cars line at all", false, 0, 23, Garage::DEFAULT_ITEM},
        {"a design past the last", true, -1 & 0x3fffffff, 63, Garage::DEFAULT_ITEM},
        {"a paint past the last", true, 0x3fffffff, 7, Garage::DEFAULT_ITEM},
        {"a negative Car", true, 0x3fffffff, -10, Garage::DEFAULT_ITEM},
        {"a negative Cars", true, -1, 23, Garage::DEFAULT_ITEM},
        {"bits past the last item", true, 1 | (1 << 13) | (1 << 30), 23, Garage::DEFAULT_ITEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per row keeps the "Cars" key of one case from reaching the case that must
        // have none.
        engine::SettingsStore store("");
        if (c.hasCars) store.SetInt("Cars", c.cars);
        store.SetInt("Car", c.car);
        EXPECT_EQ(Garage::CurrentItem(&store), c.item);
        // The default car stays owned even when the mask is damaged or absent, so there is always
        // a car to fall back on.
        EXPECT_TRUE(Garage::Owns(Garage::OwnedMask(&store), Garage::DEFAULT_ITEM));
    }
}

TEST(SavedRecords, StarsCountTheThresholdsReachedAndADamagedBestIsNone) {
    EXPECT_EQ(SavedRecords::StarsFor(0, {10, 20, 30}), 0);
    // A threshold counts when it is met exactly: 20 reaches 10 and 20 but not 30. An empty list
    // gives no stars, whatever the score.
    EXPECT_EQ(SavedRecords::StarsFor(20, {10, 20, 30}), 2);
    EXPECT_EQ(SavedRecords::StarsFor(999, {10, 20, 30}), 3);
    EXPECT_EQ(SavedRecords::StarsFor(999, {}), 0);
    engine::SettingsStore store("");
    // -1 means that there is no best yet, which keeps it apart from a real best of 0. A stored
    // negative such as -3 is read as -1 too.
    EXPECT_EQ(SavedRecords::ReadBest(&store, "Best_2"), -1);
    store.SetInt("Best_2", 0);
    EXPECT_EQ(SavedRecords::ReadBest(&store, "Best_2"), 0);
    store.SetInt("Best_2", -3);
    EXPECT_EQ(SavedRecords::ReadBest(&store, "Best_2"), -1);
    store.SetInt("DailyBest", 80);
    store.SetInt("DailyDate", 20270103);
    // The daily best counts only if the stored date equals the one asked for; the value itself
    // stays in the store.
    EXPECT_EQ(SavedRecords::ReadDailyBest(&store, 20270103), 80);
    EXPECT_EQ(SavedRecords::ReadDailyBest(&store, 20270104), -1) << "a new day starts without a best";
}

}  // namespace
