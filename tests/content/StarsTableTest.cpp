// The optional [stars] table of a level file: one to three rising coin thresholds, checked
// like the rest of the file.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "content/level/LevelLoader.h"
#include "tests/content/LevelTestSupport.h"

using namespace content;
using namespace tether::test;

namespace {

const std::string kTrack = "[track]\npieces = [{ straight = 300 }]\n";

TEST(StarsTable, ReadsOneToThreeRisingThresholds) {
    EXPECT_TRUE(MustParse(kTrack).starCoins.empty()) << "no table, no stars";
    EXPECT_EQ(MustParse(kTrack + "[stars]\ncoins = [40]\n").starCoins, (std::vector<int>{40}));
    EXPECT_EQ(MustParse(kTrack + "[stars]\ncoins = [40, 90, 150]\n").starCoins,
              (std::vector<int>{40, 90, 150}));
}

struct BrokenStars {
    const char* name;
    const char* table;
    int line;    ///< the table's header is line 3
    int column;  ///< 0: any
    const char* says;
};

class BrokenStarsTables : public ::testing::TestWithParam<BrokenStars> {};

TEST_P(BrokenStarsTables, AreRefusedAtTheMistake) {
    const BrokenStars& c = GetParam();
    auto result = ParseLevel(kTrack + c.table, "level.toml");
    // Fatal, because std::get below would throw if the level had been accepted.
    ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << c.name << " was accepted";
    const LoadError& error = std::get<LoadError>(result);
    // Only the first issue is judged, so the mistake in the table must be the first thing
    // reported.
    EXPECT_EQ(error.issues[0].line, c.line) << error.ToString();
    if (c.column) {
        EXPECT_EQ(error.issues[0].column, c.column) << error.ToString();
    }
    EXPECT_NE(error.issues[0].message.find(c.says), std::string::npos) << error.ToString();
}

// Columns count from 1 and point at the offending value. In "coins = [90, 90]" the bracket is
// column 9, the first 90 starts at 10 and the second at 14, which is where NotRising is reported.
// A fault of the table as a whole, such as a missing or empty list, is reported at its header
// instead. The names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenStarsTables,
    ::testing::Values(
        BrokenStars{"NoCoins", "[stars]\n", 3, 1, "needs 'coins'"},
        BrokenStars{"Empty", "[stars]\ncoins = []\n", 3, 1, "one to three rising"},
        BrokenStars{"Four", "[stars]\ncoins = [1, 2, 3, 4]\n", 4, 9, "at most 3"},
        BrokenStars{"NotRising", "[stars]\ncoins = [90, 90]\n", 4, 14, "more coins than star 1"},
        BrokenStars{"Falling", "[stars]\ncoins = [90, 150, 100]\n", 4, 19, "more coins than star 2"},
        BrokenStars{"Zero", "[stars]\ncoins = [0, 10]\n", 4, 10, "allowed from 1"},
        BrokenStars{"Float", "[stars]\ncoins = [10.5]\n", 4, 10, "must be a whole number"},
        BrokenStars{"NotArray", "[stars]\ncoins = 10\n", 4, 9, "must be an array"},
        BrokenStars{"UnknownKey", "[stars]\ncoins = [10]\ngold = 3\n", 5, 1, "unknown key 'gold'"}),
    [](const ::testing::TestParamInfo<BrokenStars>& info) { return std::string(info.param.name); });

}  // namespace
