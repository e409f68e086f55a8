// The drift points popup: "+points" while a drift counts, hidden 2 s after it ends.
#include <gtest/gtest.h>

#include "HeadlessGameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/BonusPoints.h"

using namespace game;
using namespace tether::test;

namespace {

// Drives the popup through static events, with no drift simulated: each test raises the count or
// disable event by hand and steps frames of 1/60 s. The fixture builds a fresh engine with a
// manager holding the points, a HUD object carrying BonusPoints, and a child text that starts
// inactive. Tests then read the child's active flag and text, so points must be set before the
// event that displays them.
class BonusPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        engine::GameObject& hud = e->CreateObject("hud");
        engine::GameObject& popup = e->CreateObject("popup", &hud.transform);
        popup.SetActive(false);
        text = &popup.AddComponent<engine::Text>();
        bonus = &hud.AddComponent<BonusPoints>();
        bonus->_bonusText = text;
    }
    bool Shown() const { return text->Object().ActiveSelf(); }
    /// One count step of the drift reward: five more points and the update event.
    void CountStep() {
        gm->bonusPoints += 5;
        EventManager::OnUpdateDriftPointsUI();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(kFrame);
    }
    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    engine::Text* text = nullptr;
    BonusPoints* bonus = nullptr;
};

TEST_F(BonusPointsTest, FourStepsShowFiveToTwentyThenThePopupHidesTwoSecondsAfterTheDrift) {
    gm->bonusPoints = 0;
    for (const char* expected : {"+5", "+10", "+15", "+20"}) {
        CountStep();
        EXPECT_TRUE(Shown());
        EXPECT_EQ(text->GetText(), expected);
        Frames(6);  // 0.1 s between steps
    }
    EventManager::OnDisableDriftPointsUI();
    // 119 frames of 1/60 s make about 1.98 s, so the popup must still show; the 120th completes
    // the 2 s.
    Frames(119);  // just under 2 s
    EXPECT_TRUE(Shown());
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(BonusPointsTest, TheFirstDriftsRoutineHidesThePopupDuringASecondDrift) {
    CountStep();
    EventManager::OnDisableDriftPointsUI();  // first drift over at t = 0
    Frames(60);                              // 1 s later the second drift counts
    gm->bonusPoints = 0;
    bool hiddenWhileCounting = false;
    for (int step = 0; step < 15; ++step) {  // 1.5 s of steps
        // The first routine runs out 1 s into this loop and hides the popup, and the following
        // step shows it again. Fifteen steps from zero give the final "+75".
        CountStep();
        for (int f = 0; f < 6; ++f) {
            e->Frame(kFrame);
            hiddenWhileCounting = hiddenWhileCounting || !Shown();
        }
    }
    EXPECT_TRUE(hiddenWhileCounting);
    EXPECT_TRUE(Shown());  // the next step showed it again
    EXPECT_EQ(text->GetText(), "+75");
}

TEST_F(BonusPointsTest, ADriftEndingBeforeItsFirstStepStillHidesThePopup) {
    text->Object().SetActive(true);
    EventManager::OnDisableDriftPointsUI();
    Frames(120);
    EXPECT_FALSE(Shown());
}

TEST_F(BonusPointsTest, StoppedGameTimeDelaysTheHiding) {
    CountStep();
    EventManager::OnDisableDriftPointsUI();
    e->GetTime().SetTimeScale(0.f);
    // 300 frames would be 5 s of running time, far past the delay, but at scale 0 none of it
    // counts.
    Frames(300);
    EXPECT_TRUE(Shown());
    e->GetTime().SetTimeScale(1.f);
    Frames(121);
    EXPECT_FALSE(Shown());
}

TEST_F(BonusPointsTest, TheDelayIsReadWhenTheRoutineStarts) {
    CountStep();
    bonus->_disableTime = 0.5f;
    EventManager::OnDisableDriftPointsUI();
    // Set after the event, so it must have no effect: 0.5 s passes within 31 frames, while 5 s
    // would need 300.
    bonus->_disableTime = 5.f;
    Frames(31);
    EXPECT_FALSE(Shown());
}

TEST_F(BonusPointsTest, DestructionUnsubscribes) {
    e->Destroy(bonus->Object());
    e->Frame(kFrame);
    EXPECT_EQ(EventManager::HandlerCount(EventManager::Event::updateDriftPointsUI), 0u);
    EXPECT_EQ(EventManager::HandlerCount(EventManager::Event::disableDdriftPointsUI), 0u);
}

}  // namespace
