// The daily track's generator: one text per date and candidate, the same every time, each a
// level the checker accepts; and the calendar it counts days on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "content/level/DailyTrack.h"
#include "content/level/LevelLoader.h"
#include "content/scene/GameScenes.h"

using namespace content;

namespace {

// Dates are whole numbers of the form year, month, day: 20270103 is 3 January 2027. Repeating the
// call catches any state or clock that leaks into the text.
TEST(DailyTrack, TheSameDateGivesTheSameFileAndOtherDatesOtherFiles) {
    const std::string a = DailyTrack::Generate(20270103, 0);
    EXPECT_EQ(a, DailyTrack::Generate(20270103, 0));
    EXPECT_NE(a, DailyTrack::Generate(20270104, 0));
    EXPECT_NE(a, DailyTrack::Generate(20270103, 1)) << "the next candidate is another track";
    EXPECT_NE(a.find("daily track of 20270103"), std::string::npos) << a;
}

TEST(DailyTrack, EveryCandidateOfAMonthPassesTheCheckerWithTheLevelsOwnParts) {
    std::set<std::string> texts;
    int date = 20270201;
    // February 2027 has 28 days, so the loop covers the whole month. The candidate number goes
    // round with the day, which tries later candidates too and stays below MAX_CANDIDATES.
    for (int day = 0; day < 28; ++day, date = DailyTrack::NextDate(date)) {
        const std::string text = DailyTrack::Generate(date, day % DailyTrack::MAX_CANDIDATES);
        // Generate hands back the fallback level's text when it finds no track. That must stop the
        // test here, or a shipped level would be measured as if it were a generated one.
        ASSERT_NE(text, ShippedLevelText(DailyTrack::FALLBACK_LEVEL))
            << date << ": no draft passed the checker";
        auto result = ParseLevel(text, "daily.toml");
        // The error is fetched for the message when the check fails, and not otherwise; std::get
        // would throw on a level that loaded.
        ASSERT_TRUE(std::holds_alternative<LevelDesc>(result)) << std::get<LoadError>(result).ToString();
        const LevelDesc& desc = std::get<LevelDesc>(result);
        int turns = 0;
        for (const auto& piece : desc.pieces) turns += IsTurn(piece.kind);
        // Levels 3 to 5 have seven to ten turns and three to five bots.
        EXPECT_GE(turns, 7) << date;
        EXPECT_LE(turns, 10) << date;
        EXPECT_GE(desc.bots.size(), 3u) << date;
        EXPECT_LE(desc.bots.size(), 5u) << date;
        EXPECT_EQ(desc.starCoins.size(), 3u) << date;
        texts.insert(text);
    }
    // The set drops repeats, so 28 texts are left only if no two days gave the same one.
    EXPECT_EQ(texts.size(), 28u) << "two days of the month share a track";
}

// The rows cover the ends of a month and a year, February with and without a 29th (2028 and 2027),
// days and months out of range, and the years 1999 and 3000, which are refused.
TEST(DailyTrack, CountsDaysOnTheCalendar) {
    struct Case {
        int date;
        bool real;
        int next;
    } cases[] = {
        {20270103, true, 20270104}, {20270131, true, 20270201}, {20270228, true, 20270301},
        {20280228, true, 20280229}, {20280229, true, 20280301}, {20271231, true, 20280101},
        {20270229, false, 0},       {20270132, false, 0},       {20271301, false, 0},
        {20270100, false, 0},       {19991231, false, 0},       {30000101, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyTrack::IsDate(c.date), c.real) << c.date;
        // NextDate is asked about real dates alone; the 0 in the other rows is a filler and is not
        // compared.
        if (c.real) {
            EXPECT_EQ(DailyTrack::NextDate(c.date), c.next) << c.date;
        }
    }
}

}  // namespace
