// Routines, the Δt cap, the time scale and the fixed physics step.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts physics steps and frames separately, and checks that the delta read inside a physics step
// is the fixed one and not the frame's.
struct Steps : Component {
    int fixed = 0;
    int frames = 0;
    void OnFixedUpdate() override {
        ++fixed;
        EXPECT_FLOAT_EQ(GetEngine().GetTime().DeltaTime(), Time::kFixedDeltaTime);
    }
    void OnUpdate() override { ++frames; }
};

// `step` shows how far the routine has come: 1 before the wait, 2 after it, 3 one frame later.
struct Runner : Component {
    int step = 0;
    long long resumedFrame = -1;
    Routine Blink(float wait) {
        step = 1;
        co_await Wait(wait);
        step = 2;
        resumedFrame = GetEngine().GetTime().FrameCount();
        co_await NextFrame();
        step = 3;
    }
};

// At 1/60 s a frame, five frames make 0.083 s, still short of 0.1, and the sixth reaches it. The
// seventh passes `NextFrame`, and the finished routine is no longer counted.
TEST(Routines, RunAtOnceUpToFirstWaitAndWaitSixFramesForATenth) {
    Engine e;
    GameObject& o = e.CreateObject();
    Runner& r = o.AddComponent<Runner>();
    e.Frame(kFrame);
    long long startFrame = e.GetTime().FrameCount();
    r.StartRoutine(r.Blink(0.1f));
    EXPECT_EQ(r.step, 1);
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    EXPECT_EQ(r.step, 1);
    e.Frame(kFrame);
    EXPECT_EQ(r.step, 2);
    EXPECT_EQ(r.resumedFrame, startFrame + 6);
    e.Frame(kFrame);
    EXPECT_EQ(r.step, 3);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

// Even a wait of zero gives up control once; the routine does not run on within `StartRoutine`.
TEST(Routines, WaitZeroResumesNextFrame) {
    Engine e;
    Runner& r = e.CreateObject().AddComponent<Runner>();
    r.StartRoutine(r.Blink(0.f));
    EXPECT_EQ(r.step, 1);
    e.Frame(kFrame);
    EXPECT_EQ(r.step, 2);
}

// The wait of 0.05 s is three frames, so ten are ample for it to resume if it were still alive.
// Only `rb` is read afterwards, since `ra` is destroyed with its object in the first frame.
TEST(Routines, EndWithTheirObjectAndWhenDeactivated) {
    Engine e;
    GameObject& a = e.CreateObject();
    Runner& ra = a.AddComponent<Runner>();
    GameObject& b = e.CreateObject();
    Runner& rb = b.AddComponent<Runner>();
    ra.StartRoutine(ra.Blink(0.05f));
    rb.StartRoutine(rb.Blink(0.05f));
    e.Destroy(a);
    b.SetActive(false);
    for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    EXPECT_EQ(rb.step, 1);
    b.SetActive(true);
    for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    EXPECT_EQ(rb.step, 1);  // ended for good, not paused
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(Routines, TimeScaleZeroStopsRoutinesAndPhysicsSteps) {
    Engine e;
    GameObject& o = e.CreateObject();
    Runner& r = o.AddComponent<Runner>();
    Steps& s = o.AddComponent<Steps>();
    e.Frame(kFrame);
    // With time running this would resume in the next frame, so staying at 1 for 30 frames shows
    // the stop.
    r.StartRoutine(r.Blink(0.f));
    e.GetTime().SetTimeScale(0.f);
    int fixedBefore = s.fixed;
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    EXPECT_EQ(r.step, 1);
    EXPECT_EQ(s.fixed, fixedBefore);
    // More than 30 because the frame before the stop counts too.
    EXPECT_GT(s.frames, 30);  // frames still run
    e.GetTime().SetTimeScale(1.f);
    e.Frame(kFrame);
    EXPECT_EQ(r.step, 2);
}

// Uncapped, three seconds would mean 150 steps of 0.02 s; the cap leaves five.
TEST(Time, DeltaIsCappedSoAStallFiresNoBurstOfSteps) {
    Engine e;
    Steps& s = e.CreateObject().AddComponent<Steps>();
    e.Frame(kFrame);
    int before = s.fixed;
    e.Frame(3.0);  // a three-second stall
    EXPECT_FLOAT_EQ(e.GetTime().DeltaTime(), Time::kMaxDeltaTime);
    EXPECT_EQ(s.fixed - before, 5);
}

TEST(Time, FiftyPhysicsStepsPerSecondAtSixtyFrames) {
    Engine e;
    Steps& s = e.CreateObject().AddComponent<Steps>();
    // The 60 remaining frames make one second, or 50 steps, give or take one for a part step. Game
    // time counts all 61 frames.
    for (int i = 0; i < 61; ++i) e.Frame(kFrame);  // the first frame only starts the component
    EXPECT_NEAR(s.fixed, 50, 1);
    EXPECT_NEAR(e.GetTime().GameTime(), 61 * kFrame, 1e-9);
}

}  // namespace
