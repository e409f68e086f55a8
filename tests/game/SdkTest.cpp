// SDK start-up: the social SDK starts once, and its visibility callback stops game time.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGameEngine.h"
#include "engine/core/GameObject.h"
#include "game/sdk/SocialSdk.h"
#include "game/sdk/SocialSdkManager.h"

using namespace game;
using namespace tether::test;

namespace {

// The SDK keeps its state in statics that all tests of the program share. It is reset before and
// after each test so that start counts do not carry over.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        SocialSdk::Reset();
        e = MakeEngine();
    }
    void TearDown() override { SocialSdk::Reset(); }
    // The lookup is dereferenced at once, so the engine must have been built with a platform
    // system.
    engine::Platform& Platform() { return *e->FindSystem<engine::Platform>(); }
    std::unique_ptr<engine::Engine> e;
};

TEST_F(SdkTest, CreationInitialisesTheSdkAndActivatesTheApp) {
    e->CreateObject("sdk").AddComponent<SocialSdkManager>();
    // No frame has run yet, so the start-up has to happen while the component is being added.
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::InitCount(), 1);
    EXPECT_EQ(SocialSdk::ActivateCount(), 1);
}

TEST_F(SdkTest, AnInitialisedSdkIsOnlyToldTheAppWasActivated) {
    e->CreateObject("sdk").AddComponent<SocialSdkManager>();
    e->CreateObject("sdk again").AddComponent<SocialSdkManager>();
    EXPECT_EQ(SocialSdk::InitCount(), 1);
    EXPECT_EQ(SocialSdk::ActivateCount(), 2);
}

TEST_F(SdkTest, VisibilityStopsAndRestartsGameTime) {
    const struct {
        // Hiding is not counted: after two hides in a row a single show brings the scale back to
        // 1.
        bool shown;
        float scale;
    } cases[] = {{false, 0.f}, {true, 1.f}, {false, 0.f}, {false, 0.f}, {true, 1.f}};
    e->CreateObject("sdk").AddComponent<SocialSdkManager>();
    for (auto c : cases) {
        Platform().NotifyVisibility(c.shown);
        EXPECT_EQ(e->GetTime().TimeScale(), c.scale) << c.shown;
    }
}

TEST_F(SdkTest, TheCallbackOutlivesTheComponentAndItsScene) {
    engine::GameObject& o = e->CreateObject("sdk");
    o.AddComponent<SocialSdkManager>();
    e->Destroy(o);
    e->Frame(kFrame);
    // The component is gone by now, so the callback must work without it.
    Platform().NotifyVisibility(false);
    EXPECT_EQ(e->GetTime().TimeScale(), 0.f);
    const double before = e->GetTime().GameTime();
    e->Frame(kFrame);
    // At a scale of 0 a whole frame passes without moving game time.
    EXPECT_EQ(e->GetTime().GameTime(), before);
    Platform().NotifyVisibility(true);
    EXPECT_EQ(e->GetTime().TimeScale(), 1.f);
}

TEST_F(SdkTest, AFailedInitIsLoggedOnceAndTheGameRunsOn) {
    SocialSdk::SetFailInit(true);
    ::testing::internal::CaptureStderr();
    e->CreateObject("sdk").AddComponent<SocialSdkManager>();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::ActivateCount(), 0);
    EXPECT_NE(log.find("social SDK"), std::string::npos);
    // The first line break is also the last character, so exactly one line was logged.
    EXPECT_EQ(log.find('\n'), log.size() - 1);  // one line
    e->Frame(kFrame);
    EXPECT_GT(e->GetTime().GameTime(), 0.0);
}

}  // namespace
