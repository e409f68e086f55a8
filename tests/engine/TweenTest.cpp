// Tweens: constant rate, one completion, cancel without completion.
#include <gtest/gtest.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Drives tweens through whole engine frames and checks the pose after a known share of the
// duration. The fixture registers the tween system with the engine, so a call to Frame both
// advances time and moves the object. Completion callbacks only count, or start a further tween.
constexpr double kFrame = 0.1;  // large frames keep the arithmetic readable

struct TweenFixture : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it in declaration
    // order.
    Engine e;
    Tweens& tweens = e.AddSystem(std::make_unique<Tweens>());
    GameObject& o = e.CreateObject();
};

TEST_F(TweenFixture, MovesAtConstantRateAndCompletesOnce) {
    int completions = 0;
    tweens.Move(o, {10, 0, 0}, 0.4f).OnComplete([&] { ++completions; });
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        e.Frame(kFrame);
        xs.push_back(o.transform.Position().x);
    }
    // One frame is 0.1 s of 0.4 s, a quarter of the way to 10.
    EXPECT_NEAR(xs[0], 2.5f, 1e-4f);
    EXPECT_NEAR(xs[1], 5.0f, 1e-4f);
    EXPECT_NEAR(xs[2], 7.5f, 1e-4f);
    EXPECT_FLOAT_EQ(xs[3], 10.f);
    EXPECT_FLOAT_EQ(xs[5], 10.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(o), 0);
}

TEST_F(TweenFixture, CancelStopsWithoutCompletion) {
    int completions = 0;
    tweens.MoveLocal(o, {0, 0, 4}, 0.4f).OnComplete([&] { ++completions; });
    e.Frame(kFrame);
    tweens.Cancel(o);
    for (int i = 0; i < 6; ++i) e.Frame(kFrame);
    EXPECT_EQ(completions, 0);
    // One of four frames ran before the cancel, so z stays at 4 / 4 = 1.
    EXPECT_NEAR(o.transform.LocalPosition().z, 1.f, 1e-4f);
}

TEST_F(TweenFixture, CompletionMayChainAnotherTweenOnTheSameObject) {
    int done = 0;
    tweens.Move(o, {1, 0, 0}, 0.1f).OnComplete([&] {
        tweens.Move(o, {1, 2, 0}, 0.1f).OnComplete([&] { ++done; });
    });
    for (int i = 0; i < 4; ++i) e.Frame(kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o.transform.Position().y, 2.f);
}

TEST_F(TweenFixture, EulerTurnTakesTheShorterWay) {
    o.transform.SetLocalEulerAngles({0, 0, 359.99f});
    tweens.TurnLocalEuler(o, {0, 0, 0}, 0.2f);
    e.Frame(kFrame);
    float z = o.transform.LocalEulerAngles().z;
    // Halfway is about 359.995, which may also read back just above 0; the long way round would be
    // near 180.
    EXPECT_TRUE(z > 359.9f || z < 0.1f) << z;
    o.transform.SetLocalEulerAngles({0, 350, 0});
    tweens.TurnLocalEuler(o, {0, 35, 0}, 0.2f);  // +45 through 0
    e.Frame(kFrame);
    // Half of the 45° turn is 22.5, and 350 + 22.5 - 360 = 12.5.
    EXPECT_NEAR(o.transform.LocalEulerAngles().y, 12.5f, 1e-2f);
}

TEST_F(TweenFixture, TimeScaleZeroHoldsTweens) {
    tweens.Move(o, {10, 0, 0}, 0.4f);
    e.Frame(kFrame);
    e.GetTime().SetTimeScale(0.f);
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    // Only the frame before the stop counts: 10 * 0.1 / 0.4 = 2.5.
    EXPECT_NEAR(o.transform.Position().x, 2.5f, 1e-4f);
}

}  // namespace
