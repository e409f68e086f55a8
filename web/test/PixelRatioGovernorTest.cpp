/*
 * Feeds the governor made-up frame times and checks which ratio it settles on: long frames lower
 * it a step, a long steady run raises it again, and a pinned ratio overrides both. Each test has
 * its own governor, whose state carries over from one Feed to the next, so the order and lengths
 * of the runs matter.
 */
#include "engine/platform/web/PixelRatioGovernor.h"

#include <gtest/gtest.h>

namespace {

using engine::PixelRatioGovernor;

/// Feeds `frames` frames of `periodMs`; the number of changes of ratio.
int Feed(PixelRatioGovernor& g, int frames, double periodMs) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += g.AddFrame(periodMs) ? 1 : 0;
    return changes;
}

TEST(PixelRatioGovernor, StepsRunFromTheScreensDensityDownToOne) {
    struct Case {
        double device, max;
        std::vector<double> steps;
    };
    // A density of 3 is capped at 2, while 0.75 stays the single step and is not raised to 1.
    const Case cases[] = {
        {3.0, 2.0, {2.0, 1.5, 1.0}}, {2.0, 2.0, {2.0, 1.5, 1.0}}, {1.5, 2.0, {1.5, 1.0}},
        {1.0, 2.0, {1.0}},           {0.75, 2.0, {0.75}},
    };
    for (const Case& c : cases) {
        PixelRatioGovernor g(c.device, c.max);
        EXPECT_EQ(g.Steps(), c.steps) << c.device;
        EXPECT_EQ(g.Ratio(), c.steps.front());
    }
}

TEST(PixelRatioGovernor, LongFramesStepDownOneStepAtATime) {
    PixelRatioGovernor g(3.0, 2.0);
    // One frame short of a window must change nothing; the next frame fills it and brings the step
    // down.
    EXPECT_EQ(Feed(g, PixelRatioGovernor::kWindow - 1, 33.0), 0);
    EXPECT_TRUE(g.AddFrame(33.0));
    EXPECT_EQ(g.Ratio(), 1.5);
    Feed(g, PixelRatioGovernor::kWindow, 33.0);
    EXPECT_EQ(g.Ratio(), 1.0);
    EXPECT_EQ(Feed(g, 10 * PixelRatioGovernor::kWindow, 33.0), 0) << "nothing below 1";
    EXPECT_EQ(g.Ratio(), 1.0);
}

TEST(PixelRatioGovernor, SteadyFramesTryADenserStepAgainLaterEachTimeItFails) {
    PixelRatioGovernor g(2.0, 2.0);
    Feed(g, PixelRatioGovernor::kWindow, 33.0);
    ASSERT_EQ(g.Ratio(), 1.5);
    // Fast frames at 1.5: back up to 2 after the first wait.
    EXPECT_EQ(Feed(g, PixelRatioGovernor::kSteadyFrames - PixelRatioGovernor::kWindow, 16.7), 0);
    // The steady run was one window short of kSteadyFrames and now ends one window past it, so the
    // single change falls in between.
    EXPECT_EQ(Feed(g, 2 * PixelRatioGovernor::kWindow, 16.7), 1);
    EXPECT_EQ(g.Ratio(), 2.0);
    // 2 runs long again: down, and now the wait before trying 2 again is twice as long.
    Feed(g, PixelRatioGovernor::kWindow, 33.0);
    ASSERT_EQ(g.Ratio(), 1.5);
    EXPECT_EQ(Feed(g, PixelRatioGovernor::kSteadyFrames + PixelRatioGovernor::kWindow, 16.7), 0);
    EXPECT_EQ(g.Ratio(), 1.5);
    // With the frames above this makes 2 * kSteadyFrames + kWindow, just past the doubled wait.
    EXPECT_EQ(Feed(g, PixelRatioGovernor::kSteadyFrames, 16.7), 1);
    EXPECT_EQ(g.Ratio(), 2.0);
}

TEST(PixelRatioGovernor, FramesInBetweenAndPausesChangeNothing) {
    PixelRatioGovernor g(2.0, 2.0);
    EXPECT_EQ(Feed(g, 40 * PixelRatioGovernor::kWindow, 18.5), 0) << "neither long nor steady";
    EXPECT_EQ(Feed(g, 40 * PixelRatioGovernor::kWindow, 1000.0), 0) << "a hidden page";
    EXPECT_EQ(g.Ratio(), 2.0);
}

TEST(PixelRatioGovernor, APinnedRatioHoldsWhateverTheFramesTake) {
    PixelRatioGovernor g(3.0, 2.0);
    g.Pin(1.5);
    EXPECT_EQ(Feed(g, 40 * PixelRatioGovernor::kWindow, 50.0), 0);
    EXPECT_EQ(g.Ratio(), 1.5);
    // Zero removes the pin, and the ratio returns at once to the top step, 2.
    g.Pin(0.0);
    EXPECT_EQ(g.Ratio(), 2.0);
    Feed(g, PixelRatioGovernor::kWindow, 50.0);
    EXPECT_EQ(g.Ratio(), 1.5) << "unpinned, frames decide again";
}

}  // namespace
