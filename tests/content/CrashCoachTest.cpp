// The lose card's advice follows from what the car was doing when it crashed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scene/CrashCoach.h"

using namespace content;

namespace {

using Cause = CrashCoach::Cause;
using Seen = CrashCoach::Observation;

// The name becomes the last part of the test's name, so it must be letters and digits alone and
// appear once in the table.
struct Case {
    const char* name;
    Seen seen;
    Cause cause;
};

constexpr float kPushMemory = 1.2f;

// A car still on its hook, `swept` degrees into a turn of `turn` degrees. The release time stays 0
// until LetGo sets it.
Seen Swinging(float swept, float turn = 90.f) {
    Seen s;
    s.slinging = true;
    s.swept = swept;
    s.turn = turn;
    s.sinceRelease = 0.f;
    return s;
}
// Starts from the same swing and changes just the hook and the release time, so a different
// verdict from Swinging comes from the letting go.
Seen LetGo(float swept, float ago, float turn = 90.f) {
    Seen s = Swinging(swept, turn);
    s.slinging = false;
    s.sinceRelease = ago;
    return s;
}
// Everything but the touch keeps its default, so once the touch is too old the verdict falls back
// to that of an untouched car, NoHook.
Seen Touched(float ago) {
    Seen s;
    s.sinceBot = ago;
    return s;
}
// The swing is 40 degrees into 90, where no other mistake stands out; the wreck flag has to decide
// the verdict.
Seen OnAWreck() {
    Seen s = Swinging(40.f);
    s.wreckTouch = true;
    return s;
}

class Verdicts : public ::testing::TestWithParam<Case> {};

TEST_P(Verdicts, NameWhatWentWrong) {
    EXPECT_EQ(CrashCoach::Judge(GetParam().seen, kPushMemory), GetParam().cause);
}

// What counts is the share of the turn, not the angle alone: 90 degrees is early in a half turn
// (90 / 180 = 0.5), while 68 of 90 (0.76) is a good release and the wall gets the blame. A release
// at 30 of 90 is early after 0.5, but forgotten after 6.
INSTANTIATE_TEST_SUITE_P(
    Crashes, Verdicts,
    ::testing::Values(Case{"NeverHooked", Seen{}, Cause::NoHook},
                      Case{"StillHookedPastTheExit", Swinging(100.f), Cause::HeldTooLong},
                      Case{"StillHookedAtTheExit", Swinging(86.f), Cause::HeldTooLong},
                      Case{"StillHookedPastAHalfTurn", Swinging(182.f, 180.f), Cause::HeldTooLong},
                      Case{"HitTheWallEarlyInTheSwing", Swinging(30.f), Cause::Wall},
                      Case{"LetGoAThirdOfTheWay", LetGo(30.f, 0.5f), Cause::LetGoEarly},
                      Case{"LetGoHalfWayRoundAUTurn", LetGo(90.f, 0.8f, 180.f), Cause::LetGoEarly},
                      Case{"LetGoLate", LetGo(110.f, 0.6f), Cause::HeldTooLong},
                      Case{"LetGoInTheWindowStillHitTheWall", LetGo(68.f, 0.6f), Cause::Wall},
                      Case{"LetGoEarlyLongAgoThenMissedTheNextPost", LetGo(30.f, 6.f), Cause::NoHook},
                      Case{"PushedByABot", Touched(0.4f), Cause::Pushed},
                      Case{"ABotTouchLongBefore", Touched(5.f), Cause::NoHook},
                      Case{"StuckOnAWreck", OnAWreck(), Cause::Wreck}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Advice, EveryCauseHasWordsOfItsOwnThatFitTheCard) {
    std::set<std::string> seen;
    // The list is written by hand: a new cause is not tested until it is added here.
    for (Cause c :
         {Cause::HeldTooLong, Cause::LetGoEarly, Cause::NoHook, Cause::Wreck, Cause::Pushed, Cause::Wall}) {
        const std::string words = CrashCoach::Advice(c);
        EXPECT_TRUE(seen.insert(words).second) << words;
        // Three short lines: the card has room for no more.
        size_t lines = 1, longest = 0, run = 0;
        for (char ch : words) {
            // The break itself is not counted, so `run` holds the letters of the current line and
            // `longest` is right even for a last line without a break.
            if (ch == '\n')
                ++lines, run = 0;
            else
                longest = std::max(longest, ++run);
        }
        EXPECT_LE(lines, 3u) << words;
        EXPECT_LE(longest, 30u) << words;
    }
    EXPECT_NE(std::string(CrashCoach::Advice(Cause::HeldTooLong)).find("SOONER"), std::string::npos);
    EXPECT_NE(std::string(CrashCoach::Advice(Cause::LetGoEarly)).find("LONGER"), std::string::npos);
}

}  // namespace
