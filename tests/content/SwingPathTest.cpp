// Where the driver lets go of a turn, and where that leaves the car: the rule the level
// checker judges a track by.
#include <gtest/gtest.h>

#include "content/level/SwingPath.h"

namespace content {
namespace {

TEST(SwingPath, LetsGoSoonerTheNearerTheSwingWithinTheWindow) {
    struct Case {
        float degrees, entryInside, turned;
    };
    const Case cases[] = {
        {90.f, -0.85f, 66.f},  // outside the line: the usual lead
        {90.f, 0.f, 66.f},     {90.f, 0.7f, 59.f},  {90.f, 1.4f, 52.f},
        {90.f, 4.f, 52.f},     // never earlier than the window allows
        {180.f, 0.f, 156.f},   {180.f, 3.f, 142.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SwingPath::ReleaseTurn(c.degrees, c.entryInside), c.turned, 1e-3f)
            << c.degrees << " entered " << c.entryInside;
}

TEST(SwingPath, TurnsTheSameWayHoldTheLaneAndAlternatingTurnsStayNearTheLine) {
    // The same way: each turn starts where the last one left the car, which stays put.
    float inside = 0.f;
    for (int turn = 0; turn < 10; ++turn) inside = SwingPath::ExitInside(90.f, inside);
    EXPECT_NEAR(inside, SwingPath::EXIT_INSIDE, 1e-3f);
    // Alternating: inside one turn is outside the next, and the car never strays far.
    float lane = 0.f;
    for (int turn = 0; turn < 10; ++turn) {
        lane = SwingPath::ExitInside(90.f, -lane);
        EXPECT_GE(lane, -1e-3f) << "turn " << turn;
        EXPECT_LE(lane, SwingPath::EXIT_INSIDE + 1e-3f) << "turn " << turn;
    }
}

}  // namespace
}  // namespace content
