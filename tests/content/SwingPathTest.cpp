// Where the driver lets go of a turn, and where that leaves the car: the rule the level
// checker judges a track by.
#include <gtest/gtest.h>

#include "content/level/SwingPath.h"

using namespace content;

namespace {

SwingPath::Turn Turn(float degrees, float entryInside, int next, float halfWidth = 8.f) {
    SwingPath::Turn t;
    t.degrees = degrees;
    t.entryInside = entryInside;
    t.next = next;
    t.halfWidth = halfWidth;
    return t;
}

TEST(SwingPath, LetsGoInTheMiddleUnlessTheNextSwingOrAWallNeedsItSooner) {
    struct Case {
        SwingPath::Turn turn;
        float turned;
    };
    const Case cases[] = {
        {Turn(90.f, -0.85f, -1), 74.f},  // outside the line, the next turn the other way: the middle
        {Turn(90.f, 0.f, 0), 74.f},       {Turn(180.f, 0.f, -1), 164.f},
        {Turn(90.f, 0.f, 1), 66.f},        // the next turn the same way: leave it 1.4 inside, no more
        {Turn(90.f, 1.4f, 1), 52.f},       // already there: hold the lane
        {Turn(90.f, 4.f, 1), 52.f},        // never earlier than the window allows
        {Turn(90.f, 4.f, -1, 6.f), 52.f},  // a narrow road, a tight swing: the window has closed
        {Turn(90.f, 2.f, -1, 6.f), 56.f},  // the middle of 45° and the wall at 67°
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SwingPath::ReleaseTurn(c.turn), c.turned, 1e-3f)
            << c.turn.degrees << " entered " << c.turn.entryInside << " next " << c.turn.next;
}

TEST(SwingPath, TurnsTheSameWayHoldTheLaneAndAlternatingTurnsStayOnTheRoad) {
    // The same way: each turn starts where the last one left the car, which stays put.
    float inside = 0.f;
    for (int turn = 0; turn < 10; ++turn) inside = SwingPath::ExitInside(Turn(90.f, inside, 1));
    EXPECT_NEAR(inside, SwingPath::EXIT_INSIDE_SAME_WAY, 1e-3f);
    // Alternating: inside one turn is outside the next, and the car keeps off the walls.
    for (float halfWidth : {5.f, 8.f}) {
        float lane = 0.f;
        for (int turn = 0; turn < 10; ++turn) {
            lane = SwingPath::ExitInside(Turn(90.f, -lane, -1, halfWidth));
            EXPECT_GE(lane, 0.f) << "turn " << turn;
            EXPECT_LE(lane, halfWidth - 2.5f + 1e-3f) << "turn " << turn;
        }
    }
}

}  // namespace
