// Saved progress and the single game state.
#include <gtest/gtest.h>

#include <limits>

#include "HeadlessGameEngine.h"
#include "game/sdk/AnalyticsSdk.h"

using namespace game;
using namespace tether::test;

namespace {

// SetUp does not add the manager, because its creation already reads the save. A test first puts
// its values into the store and then calls AddGameManager.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
    }
    std::unique_ptr<engine::Engine> e;
};

TEST_F(GameManagerTest, FirstRunWithAnEmptyStoreGivesTheDefaults) {
    GameManager& gm = AddGameManager(*e);
    EXPECT_EQ(GameManager::Instance, &gm);
    // These defaults are also what damaged values are mended to: 100 coins and level 1.
    EXPECT_EQ(gm.totalMoney, 100);
    EXPECT_EQ(gm.currentLevel, 1);
    EXPECT_TRUE(gm.isVibro);
    EXPECT_TRUE(gm.isSound);
    EXPECT_FALSE(gm.isGamePlaying || gm.isHintEnable || gm.isGameFinished);
    EXPECT_EQ(gm.earnedCoins, 0);
}

// One saved state and what must come out of it. The warnings are counted over the creation and the
// repeated GameInit together.
struct StoredCase {
    int money, level;          // as stored
    int readMoney, readLevel;  // as the game reads them
    int warnings;
};
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << "Money=" << c.money << " CurrentLevel=" << c.level;
}

class StoredValues : public GameManagerTest, public ::testing::WithParamInterface<StoredCase> {};

// Values in range are taken as they are; a level with no scene or a negative coin total is
// damage, mended where it is read (with one warning each), so the restart of the HUD, which
// reads the save again, sees the same.
TEST_P(StoredValues, AreTakenInRangeAndMendedOutsideItOnEveryRead) {
    const StoredCase c = GetParam();
    Store(*e).SetInt("Money", c.money);
    Store(*e).SetInt("CurrentLevel", c.level);
    ::testing::internal::CaptureStderr();
    // The capture has to be running before this line, because creation reads the save and prints
    // the first warnings.
    GameManager& gm = AddGameManager(*e);
    EXPECT_EQ(gm.totalMoney, c.readMoney);
    EXPECT_EQ(gm.currentLevel, c.readLevel);
    // The damaged values are still in the store, so they are read and mended again. The expected
    // number of warnings does not grow with this second read.
    gm.GameInit();  // what the HUD's restart does
    EXPECT_EQ(gm.totalMoney, c.readMoney);
    EXPECT_EQ(gm.currentLevel, c.readLevel);
    const std::string err = ::testing::internal::GetCapturedStderr();
    int warnings = 0;
    // Each warning contains the prefix once. Searching on from one past the last hit finds the
    // next one, until the search fails.
    for (size_t at = err.find("settings:"); at != std::string::npos; at = err.find("settings:", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, c.warnings) << err;
    gm.UpdateSavedData();
    // Saving writes the mended level back, so a stored 9 becomes 1.
    EXPECT_EQ(Store(*e).GetInt("CurrentLevel"), c.readLevel);
}

// Level 6 is accepted and 7 is not, which puts the upper limit between them. The largest int32 is
// a valid total, while -1 is read as 100. The last row is damaged in both values and so expects
// two warnings.
INSTANTIATE_TEST_SUITE_P(Saves, StoredValues,
                         ::testing::Values(StoredCase{5, 6, 5, 6, 0}, StoredCase{0, 1, 0, 1, 0},
                                           StoredCase{std::numeric_limits<int32_t>::max(), 3,
                                                      std::numeric_limits<int32_t>::max(), 3, 0},
                                           StoredCase{5, 9, 5, 1, 1}, StoredCase{5, 0, 5, 1, 1},
                                           StoredCase{5, -3, 5, 1, 1}, StoredCase{-1, 2, 100, 2, 1},
                                           StoredCase{std::numeric_limits<int32_t>::min(), 7, 100, 1, 2}));

// The stored number may be something other than 0 or 1; -1 and 7 cover values on both sides of
// that pair.
struct SwitchCase {
    int stored;
    bool on;
};
class SwitchTest : public GameManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, NonZeroReadsAsOnAndIsWrittenBackAsOneOrZero) {
    const SwitchCase c = GetParam();
    Store(*e).SetInt("Vibro", c.stored);
    Store(*e).SetInt("Sound", c.stored);
    GameManager& gm = AddGameManager(*e);
    EXPECT_EQ(gm.isVibro, c.on);
    EXPECT_EQ(gm.isSound, c.on);
    gm.UpdateSavedData();
    EXPECT_EQ(Store(*e).GetInt("Vibro"), c.on ? 1 : 0);
    EXPECT_EQ(Store(*e).GetInt("Sound"), c.on ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest,
                         ::testing::Values(SwitchCase{0, false}, SwitchCase{1, true}, SwitchCase{-1, true},
                                           SwitchCase{7, true}));

TEST_F(GameManagerTest, MoneyIsSavedAsTheSumWhileTheTotalWaitsForTheNextGameInit) {
    GameManager& gm = AddGameManager(*e);
    gm.earnedCoins = 35;
    gm.currentLevel = 4;
    gm.UpdateSavedData();
    // The store receives 100 + 35 = 135 while both fields keep their values. Saving again before
    // the next GameInit therefore writes 135 once more, not 170.
    EXPECT_EQ(Store(*e).GetInt("Money"), 135);
    EXPECT_EQ(Store(*e).GetInt("CurrentLevel"), 4);
    EXPECT_EQ(gm.totalMoney, 100);
    EXPECT_EQ(gm.earnedCoins, 35);
    // GameInit reads the total back from the store and clears the earned coins, so the 35 are not
    // counted twice.
    gm.GameInit();
    EXPECT_EQ(gm.totalMoney, 135);
    EXPECT_EQ(gm.earnedCoins, 0);
}

TEST_F(GameManagerTest, MoneySaturatesNearTheInt32Limit) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    // The sum would be 25 over the limit, and plain int addition would overflow, so the result has
    // to stop at the maximum.
    Store(*e).SetInt("Money", max - 10);
    GameManager& gm = AddGameManager(*e);
    gm.earnedCoins = 35;
    gm.UpdateSavedData();
    EXPECT_EQ(Store(*e).GetInt("Money"), max);
}

TEST_F(GameManagerTest, GameInitResetsTheLevelStateButNotTheBonusPoints) {
    GameManager& gm = AddGameManager(*e);
    auto models = std::make_shared<ModelsSO>();
    models->_carModels.push_back(
        engine::Template{[](engine::Engine& en) -> engine::GameObject& { return en.CreateObject("car"); }});
    // The model lists are set after creation, so the pools checked below are filled by the
    // GameInit call in this test: one entry from one model, none from the empty list.
    gm.simpleCars = models;
    gm.hardCars = std::make_shared<ModelsSO>();
    gm.isGamePlaying = gm.isHintEnable = gm.isGameFinished = true;
    gm.earnedCoins = 20;
    gm.bonusPoints = 15;
    gm.GameInit();
    EXPECT_FALSE(gm.isGamePlaying || gm.isHintEnable || gm.isGameFinished);
    EXPECT_EQ(gm.earnedCoins, 0);
    EXPECT_EQ(gm.bonusPoints, 15);
    EXPECT_EQ(gm.simpleCarsPool.size(), 1u);
    EXPECT_TRUE(gm.hardCarsPool.empty());
}

TEST_F(GameManagerTest, CreationStartsTheAnalytics) {
    // The test compares with an earlier reading, so starts counted for other tests do not matter.
    const int before = AnalyticsSdk::StartCount();
    AddGameManager(*e);
    EXPECT_EQ(AnalyticsSdk::StartCount(), before + 1);
}

TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsValues) {
    GameManager& first = AddGameManager(*e);
    first.earnedCoins = 40;
    first.currentLevel = 5;
    // The stored level differs from the 5 held by the first manager. If the second one made the
    // state load again, the level would become 2 and the 40 coins would be lost.
    Store(*e).SetInt("CurrentLevel", 2);
    engine::GameObject& second = e->CreateObject("GameManager 2");
    second.AddComponent<GameManager>();
    // Destruction is deferred: the object is only marked here, and the next frame removes it,
    // which brings the object count back to 1.
    EXPECT_TRUE(second.IsPendingDestroy());
    e->Frame(kFrame);
    EXPECT_EQ(GameManager::Instance, &first);
    EXPECT_EQ(e->ObjectCount(), 1u);
    EXPECT_EQ(first.earnedCoins, 40);
    EXPECT_EQ(first.currentLevel, 5);
}

TEST_F(GameManagerTest, TheInstanceSurvivesASceneLoad) {
    GameManager& gm = AddGameManager(*e);
    e->Scenes().Register("Level_1", {[](engine::Engine& en) { en.CreateObject("road"); }});
    // An ordinary object that the load has to remove. If it survived, the count at the end would
    // be 3.
    e->CreateObject("loading screen");
    ASSERT_TRUE(e->Scenes().Load("Level_1"));
    e->Frame(kFrame);
    EXPECT_EQ(GameManager::Instance, &gm);
    EXPECT_EQ(e->ObjectCount(), 2u);  // the manager and the road
}

}  // namespace
