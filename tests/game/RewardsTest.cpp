// Drift rewards on the player's car: the speed boost, the penalty and the points count-up.
#include <vector>

#include "PlayerCarScene.h"

using namespace tether::test;

namespace {

using E = EventManager::Event;

// Drives a car without a rigidbody by writing _currentSpeed directly and raising the reward events
// by hand, so no movement physics mixes into the numbers. The tests read speed, points and
// recorded events after a chosen stretch of game time.
class RewardsTest : public PlayerCarScene {
protected:
    PlayerCar car;
    void SetUp() override {
        PlayerCarScene::SetUp();
        car = MakeCar({.rigidbody = false});
        Frames(1);
    }
    // Every value the speed takes from a boost started now, until the boost is over.
    std::vector<float> BoostFrom(float start) {
        car.movement->_currentSpeed = start;
        EventManager::OnGainSpeed();
        // The first value is read before a frame runs, because the boost takes its first step
        // inside the event call. After that only changes are recorded, so each entry stands for
        // one step. The loop has to outlast the longest boost, 30 steps a tenth of a second apart.
        std::vector<float> values{car.movement->_currentSpeed};
        for (int frame = 0; frame < 400; ++frame) {
            Frames(1);
            if (car.movement->_currentSpeed != values.back()) values.push_back(car.movement->_currentSpeed);
        }
        return values;
    }
};

TEST_F(RewardsTest, BoostSteps) {
    struct Case {
        float start;
        size_t steps;  // the immediate step included
    };
    // With 0.1 per step, 18 needs 2.0 / 0.1 = 20 steps and 17 needs 30. At 20 there is nothing to
    // gain, so the list holds just the starting value.
    const Case cases[] = {{18.f, 20}, {17.f, 30}, {20.f, 1}};
    for (const auto& c : cases) {
        std::vector<float> values = BoostFrom(c.start);
        EXPECT_EQ(values.size(), c.steps) << "from " << c.start;
        EXPECT_EQ(values.back(), 20.f) << "from " << c.start;
        if (values.size() > 1) {
            EXPECT_LT(values[values.size() - 2], 20.f);
            EXPECT_NEAR(values.front(), c.start + 0.1f, 1e-5f);
        }
        // The boost routine must have ended by itself, or the next case would start with an older
        // boost still adding speed.
        EXPECT_EQ(engine->RoutineCount(), 0u) << "from " << c.start;
    }
}

TEST_F(RewardsTest, BoostStepsEveryTenthOfASecond) {
    car.movement->_currentSpeed = 18.f;
    EventManager::OnGainSpeed();
    EXPECT_NEAR(car.movement->_currentSpeed, 18.1f, 1e-5f);
    // Sampling at 0.05 and 0.15 seconds keeps the checks half a step away from the step due at
    // 0.1.
    RunFor(0.05);
    EXPECT_NEAR(car.movement->_currentSpeed, 18.1f, 1e-5f);
    RunFor(0.1);
    EXPECT_NEAR(car.movement->_currentSpeed, 18.2f, 1e-5f);
}

TEST_F(RewardsTest, PenaltyFloorsAtTheMinimum) {
    const float cases[][2] = {{18.f, 17.f}, {20.f, 17.f}, {17.f, 17.f}, {19.5f, 17.f}};
    for (const auto& c : cases) {
        car.movement->_currentSpeed = c[0];
        EventManager::OnUngainSpeed();
        EXPECT_EQ(car.movement->_currentSpeed, c[1]) << "from " << c[0];
    }
}

TEST_F(RewardsTest, BoostGoesOnAfterACut) {
    car.movement->_currentSpeed = 18.f;
    EventManager::OnGainSpeed();
    RunFor(0.25);  // two more steps: 18.3
    EventManager::OnUngainSpeed();
    EXPECT_EQ(car.movement->_currentSpeed, 17.f);
    // The penalty lowers the speed but leaves the boost running, so its next step, due at 0.3
    // seconds, climbs from 17 to 17.1.
    RunFor(0.1);
    EXPECT_NEAR(car.movement->_currentSpeed, 17.1f, 1e-5f);
}

TEST_F(RewardsTest, CountUpBanksFivePerStepWhileSlinging) {
    struct Case {
        double releaseAfter;  // seconds of slinging after the count-up starts
        int banked;
    };
    // A release at once still banks one step of five, while 0.25 seconds of slinging banks three,
    // 15 points.
    const Case cases[] = {{0.05, 5}, {0.25, 15}, {0.0, 5}};
    for (const auto& c : cases) {
        events.clear();
        gm->earnedCoins = 40;
        car.movement->_isSlinging = true;
        EventManager::OnEarnPoints();
        // bonusPoints still holds the previous case's total here, so zero shows that the event
        // starts a fresh count and banks nothing on the spot.
        EXPECT_EQ(gm->bonusPoints, 0);
        if (c.releaseAfter > 0) RunFor(c.releaseAfter);
        car.movement->_isSlinging = false;
        RunFor(0.5);
        EXPECT_EQ(gm->bonusPoints, c.banked) << "release after " << c.releaseAfter;
        EXPECT_EQ(gm->earnedCoins, 40 + c.banked);
        EXPECT_EQ(Count(E::updateDriftPointsUI), c.banked / 5);
        EXPECT_EQ(Count(E::disableDdriftPointsUI), 1);
        ASSERT_FALSE(events.empty());
        // The event that hides the points must come last, after the final update.
        EXPECT_EQ(events.back(), E::disableDdriftPointsUI);
    }
}

TEST_F(RewardsTest, HandlersLeaveWithTheCar) {
    EXPECT_EQ(EventManager::HandlerCount(E::earnDriftPoints), 1u);
    EXPECT_EQ(EventManager::HandlerCount(E::gainSpeed), 1u);
    EXPECT_EQ(EventManager::HandlerCount(E::ungainSpeed), 1u);
    // The handler lists are static and outlast the car, so a handler left behind would call into a
    // destroyed component.
    engine->Destroy(*car.root);
    Frames(1);
    EXPECT_EQ(EventManager::HandlerCount(E::earnDriftPoints), 0u);
    EXPECT_EQ(EventManager::HandlerCount(E::gainSpeed), 0u);
    EXPECT_EQ(EventManager::HandlerCount(E::ungainSpeed), 0u);
}

}  // namespace
