/*
 * Checks the level loader from both sides: what a good file turns into, and where and how a bad
 * one is refused. Good levels, from fixture files or text, are loaded through helpers that return
 * the LevelDesc, which is then compared field by field. Bad ones go straight to LoadLevelFile or
 * ParseLevel, whose result holds either a level or a LoadError with a list of issues. The tables
 * of bad input compare the first issue's line, column and a piece of its message, so changing a
 * message or a limit in the loader means changing the rows here. The last tests cover several
 * mistakes at once, a missing file and senseless input.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"

using namespace content;
using namespace tether::test;

namespace {

using Kind = PieceKind;

// What a fixture file must contain. `pieces` counts the turns too, so the S-bend's 5 pieces are 2
// turns and 3 others.
struct FixtureCase {
    const char* file;
    size_t pieces;
    size_t turns;
    size_t bots;
    size_t hints;
    bool finish;
};

class FixtureLoads : public ::testing::TestWithParam<FixtureCase> {};

// Compares counts and not values, so a fixture may be retuned freely as long as it keeps its
// parts.
TEST_P(FixtureLoads, GivesTheWholeLevel) {
    const FixtureCase& c = GetParam();
    LevelDesc desc = MustLoad(FixturePath(c.file));
    EXPECT_EQ(desc.pieces.size(), c.pieces);
    size_t turns = 0;
    // IsTurn's answer is added as 0 or 1, so corners and U-turns count alike.
    for (const auto& p : desc.pieces) turns += IsTurn(p.kind);
    EXPECT_EQ(turns, c.turns);
    EXPECT_EQ(desc.bots.size(), c.bots);
    EXPECT_EQ(desc.hints.size(), c.hints);
    EXPECT_EQ(desc.HasFinish(), c.finish);
    // The level keeps the path just as it was passed in, folder included.
    EXPECT_EQ(desc.fileName, FixturePath(c.file));
}

// wall_ahead.toml is the one level here without a finish and without a turn, which shows that
// neither is required for a level to load.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureLoads,
                         ::testing::Values(FixtureCase{"one_corner.toml", 3, 1, 0, 0, true},
                                           FixtureCase{"s_bend.toml", 5, 2, 1, 0, true},
                                           FixtureCase{"u_turn.toml", 3, 1, 0, 0, true},
                                           FixtureCase{"wall_ahead.toml", 2, 0, 0, 0, false},
                                           FixtureCase{"push_hint.toml", 3, 1, 1, 1, true}));

// The first text sets values throughout, and the second gives just one straight, so what it holds
// besides must come from the defaults.
TEST(LevelLoader, ReadsEveryValueAndItsDefaults) {
    LevelDesc desc = MustParse(R"(
[track]
start = [10, -20.5]
heading = "west"
half_width = 8
pieces = [{ straight = 70 }, { uturn = "left", radius = 15 }, { straight = 80 }]

[player]
distance = 12
lane = 1.5
reach = 30

[bots]
reach = 26
wheel_spin = 60
cars = [{ distance = 24, lane = -4 }]

[[active_walls]]
piece = 3
offset = 60
width = 6
lane = 2

[finish]
runout = 55

[hud]
popup_hide_time = 3
)");
    // The file gives two numbers, which become x and z; the height y is always 0 in this check.
    EXPECT_EQ(desc.start, engine::Vec3(10.f, 0.f, -20.5f));
    // Headings are numbered clockwise from north at 0, so west is 3.
    EXPECT_EQ(desc.heading, 3);
    EXPECT_FLOAT_EQ(desc.halfWidth, 8.f);
    ASSERT_EQ(desc.pieces.size(), 3u);
    EXPECT_EQ(desc.pieces[1].kind, Kind::UTurn);
    // Sides are signs: left is -1. Lanes are signed as well, and the bot's -4 must come through
    // unchanged.
    EXPECT_EQ(desc.pieces[1].side, -1);
    EXPECT_FLOAT_EQ(desc.pieces[1].radius, 15.f);
    EXPECT_EQ(desc.pieces[1].at.line, 6);
    EXPECT_FLOAT_EQ(desc.player.distance, 12.f);
    EXPECT_FLOAT_EQ(desc.player.lane, 1.5f);
    EXPECT_FLOAT_EQ(desc.playerReach, 30.f);
    EXPECT_FLOAT_EQ(desc.botReach, 26.f);
    EXPECT_FLOAT_EQ(desc.botWheelSpin, 60.f);
    ASSERT_EQ(desc.bots.size(), 1u);
    EXPECT_FLOAT_EQ(desc.bots[0].lane, -4.f);
    ASSERT_EQ(desc.activeWalls.size(), 1u);
    // Pieces count from 1 in the file and from 0 in the description, so `piece = 3` becomes 2, the
    // last of the three.
    EXPECT_EQ(desc.activeWalls[0].piece, 2);
    EXPECT_FLOAT_EQ(desc.activeWalls[0].width, 6.f);
    EXPECT_FLOAT_EQ(desc.runout, 55.f);
    EXPECT_FLOAT_EQ(desc.popupHideTime, 3.f);

    // Compared with the constants and not with numbers, so that changing a default does not break
    // the test. The heading has no constant here and must be north, 0.
    LevelDesc plain = MustParse("[track]\npieces = [{ straight = 50 }]\n");
    EXPECT_EQ(plain.heading, 0);
    EXPECT_FLOAT_EQ(plain.halfWidth, LevelRules::Defaults::HALF_WIDTH);
    EXPECT_FLOAT_EQ(plain.playerReach, LevelRules::Defaults::REACH);
    EXPECT_FLOAT_EQ(plain.player.distance, LevelRules::Defaults::PLAYER_DISTANCE);
    EXPECT_FLOAT_EQ(plain.runout, LevelRules::Defaults::RUNOUT);
}

// A fixture with a mistake, the place of the first issue counted from 1, and words its message
// must contain.
struct BrokenFile {
    const char* file;
    int line;
    int column;
    const char* says;
};

class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

// Stops at the first two checks if the file was accepted or no issue was given, since the lines
// after them read the first issue.
TEST_P(BrokenFiles, AreRefusedAtTheMistake) {
    const BrokenFile& c = GetParam();
    auto result = LoadLevelFile(FixturePath(c.file));
    ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << c.file << " was accepted";
    const LoadError& error = std::get<LoadError>(result);
    ASSERT_FALSE(error.issues.empty());
    EXPECT_EQ(error.issues[0].line, c.line) << error.ToString();
    EXPECT_EQ(error.issues[0].column, c.column) << error.ToString();
    // Built by hand in the form path:line:column: so that the printed text is tested as well as
    // the fields it is made from.
    std::string prefix =
        FixturePath(c.file) + ":" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
    // A result of 0 means that the text starts with the prefix; searching from position 0
    // backwards rules out a match further in.
    EXPECT_EQ(error.ToString().rfind(prefix, 0), 0u) << error.ToString();
    EXPECT_NE(error.issues[0].message.find(c.says), std::string::npos) << error.ToString();
}

// The rows go from syntax, through names, types and ranges, to rules about the whole track such as
// overlapping pieces. The last kind can be judged only once the single values make sense. Pieces
// are numbered from 1 in the messages, as they are in the file.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenFiles,
    ::testing::Values(BrokenFile{"broken_syntax.toml", 4, 22, "expected comma"},
                      BrokenFile{"broken_unknown_key.toml", 4, 23, "unknown key 'radus' in piece 2"},
                      BrokenFile{"broken_wrong_type.toml", 5, 16,
                                 "'straight' must be a number, not a string"},
                      BrokenFile{"broken_out_of_range.toml", 5, 32, "'radius' is 25; allowed from 8 to 20"},
                      BrokenFile{"broken_self_crossing.toml", 10, 3, "piece 7 overlaps piece 1"},
                      BrokenFile{"broken_short_exit.toml", 5, 3, "only 30 units of straight road"},
                      BrokenFile{"broken_empty.toml", 3, 10, "the track is empty"}));

// Like BrokenFile, but with the text in the table itself, so the mistake and its expected place
// can be read side by side. `name` becomes part of the test's name and must be unique, letters and
// digits alone.
struct BrokenText {
    const char* name;
    const char* text;
    int line;
    int column;
    const char* says;
};

class BrokenTexts : public ::testing::TestWithParam<BrokenText> {};

// The name "level.toml" is just a label for messages; the text comes from memory and no such file
// is opened.
TEST_P(BrokenTexts, AreRefusedAtTheMistake) {
    const BrokenText& c = GetParam();
    auto result = ParseLevel(c.text, "level.toml");
    ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << c.name << " was accepted";
    const LoadError& error = std::get<LoadError>(result);
    EXPECT_EQ(error.issues[0].line, c.line) << error.ToString();
    // A wrong value is reported where the value starts: in "half_width = 4" that is column 14,
    // after 13 characters. A misplaced piece is reported at its opening brace: "pieces = [{
    // straight = 50 }, " is 29 characters long, so the second piece is at column 30.
    EXPECT_EQ(error.issues[0].column, c.column) << error.ToString();
    // A piece of the message is enough, so its other words may change without touching the table.
    EXPECT_NE(error.issues[0].message.find(c.says), std::string::npos) << error.ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenTexts,
    ::testing::Values(
        BrokenText{"NoTrack", "[player]\nreach = 20\n", 1, 1, "no [track]"},
        // A table header cut short by a line break: the parser must report it, not stop.
        BrokenText{"HeaderWithoutName", "[\n  { straight = 50 }\n", 1, 2, "expected bare key"},
        BrokenText{"NoPieces", "[track]\nheading = \"east\"\n", 1, 1, "has no 'pieces'"},
        BrokenText{"BadHeading", "[track]\nheading = \"up\"\npieces = [{ straight = 50 }]\n", 2, 11,
                   "expected one of north, east, south, west"},
        BrokenText{"TwoKinds", "[track]\npieces = [{ straight = 50, corner = \"left\" }]\n", 2, 37,
                   "is both 'straight' and 'corner'"},
        BrokenText{"NoKind", "[track]\npieces = [{ radius = 12 }]\n", 2, 11, "needs one of straight"},
        BrokenText{"RadiusOnStraight", "[track]\npieces = [{ straight = 50, radius = 12 }]\n", 2, 37,
                   "'radius' belongs to the turns (corner or uturn)"},
        BrokenText{"PieceNotTable", "[track]\npieces = [{ straight = 50 }, 7]\n", 2, 30,
                   "piece 2 must be a table"},
        BrokenText{"DifficultyPerLevel", "difficulty_percent = 50\n[track]\npieces = [{ straight = 50 }]\n",
                   1, 1, "the same for every level"},
        // Nothing can answer a pause, or win a swing, in these: each passed once.
        BrokenText{"StartLaneAtTheInnerLimit",
                   "[track]\nhalf_width = 8\n"
                   "pieces = [{ straight = 200 }, { corner = \"right\" }, { straight = 100 }]\n"
                   "[player]\ndistance = 20\nlane = 6.5\n",
                   4, 1, "swings only 5.5 units from the post"},
        BrokenText{"SlingHintWhereTheStoppedCarIsOutOfReach",
                   "[track]\nhalf_width = 8\n"
                   "pieces = [{ straight = 200 }, { corner = \"right\" }, { straight = 100 }]\n"
                   "[player]\ndistance = 20\nlane = -0.85\n"
                   "[[hints]]\nkind = \"sling\"\npiece = 2\noffset = -23\n",
                   7, 1, "no post lies within the player's reach of 28 ahead"},
        BrokenText{"PushHintWithTheBotOutOfTheFling",
                   "[track]\nhalf_width = 8\n"
                   "pieces = [{ straight = 200 }, { corner = \"right\" }, { straight = 100 }]\n"
                   "[player]\ndistance = 10\nlane = -0.85\n[bots]\ncars = [{ distance = 18, lane = 3.5 }]\n"
                   "[[hints]]\nkind = \"push\"\npiece = 1\noffset = 60\n",
                   9, 1, "bot 1 is 5.31 units ahead and 4.35 to the side, out of the fling"},
        BrokenText{"PushHintAfterATurn",
                   "[track]\npieces = [{ straight = 100 }, { corner = \"right\" }, { straight = 200 }]\n"
                   "[bots]\ncars = [{ distance = 14, lane = 3.5 }]\n"
                   "[[hints]]\nkind = \"push\"\npiece = 3\noffset = 100\n",
                   5, 1, "a push hint must come before the first turn"},
        BrokenText{
            "ExitAgainstTheInnerWall",
            "[track]\nhalf_width = 10\n"
            "pieces = [{ straight = 80 },\n  { corner = \"right\", radius = 20 }, { straight = 100 }]\n"
            "[player]\ndistance = 10\nlane = 8.5\n",
            4, 3, "leaves the car 8.5 units inside"},
        BrokenText{"HalfWidthOutOfRange", "[track]\nhalf_width = 4\npieces = [{ straight = 50 }]\n", 2, 14,
                   "allowed from 5 to 10"},
        BrokenText{"ReachOutOfRange", "[track]\npieces = [{ straight = 50 }]\n[player]\nreach = 41\n", 4, 9,
                   "allowed from 15 to 40"},
        BrokenText{"DeadEndNotLast",
                   "[track]\npieces = [{ straight = 50 }, { dead_end = true }, { straight = 5 }]\n", 2, 30,
                   "must be the last piece"},
        BrokenText{"FinishAfterDeadEnd",
                   "[track]\npieces = [{ straight = 50 }, { dead_end = true }]\n[finish]\nrunout = 30\n", 3,
                   1, "ends in a dead end"},
        BrokenText{"TooManyBots",
                   "[track]\npieces = [{ straight = 300 }]\n[bots]\ncars = "
                   "[{distance=10},{distance=20},{distance=30},"
                   "{distance=40},{distance=50},{distance=60},{distance=70}]\n",
                   4, 8, "at most 6"},
        BrokenText{"BotWithoutDistance",
                   "[track]\npieces = [{ straight = 300 }]\n[bots]\ncars = [{ lane = 2 }]\n", 4, 9,
                   "needs a 'distance'"},
        BrokenText{"HintOnMissingPiece",
                   "[track]\npieces = [{ straight = 300 }]\n[[hints]]\nkind = \"sling\"\npiece = 4\n", 5, 9,
                   "allowed from 1 to 1"},
        BrokenText{"HintPieceNotWhole",
                   "[track]\npieces = [{ straight = 300 }]\n[[hints]]\nkind = \"sling\"\npiece = 1.5\n", 5, 9,
                   "must be a whole number, not a float"},
        BrokenText{
            "RadiusLeavesPostOnRoad",
            "[track]\nhalf_width = 10\npieces = [{ straight = 50 }, { corner = \"left\", radius = 10 }, "
            "{ straight = 50 }]\n",
            3, 30, "puts the post on the road"},
        BrokenText{"TurnRightBeforeFinish", "[track]\npieces = [{ straight = 50 }, { corner = \"left\" }]\n",
                   2, 30, "before the finish line"},
        BrokenText{
            "PostOutOfReach",
            "[track]\npieces = [{ straight = 50 }, { corner = \"left\", radius = 20 }, { straight = 50 }]\n"
            "[player]\nreach = 18\n",
            2, 30, "beyond the player's reach of 18"},
        BrokenText{"PlayerOnCorner", "[track]\npieces = [{ corner = \"left\" }, { straight = 50 }]\n", 1, 1,
                   "not on a straight"},
        BrokenText{"BotOffTheRoad",
                   "[track]\npieces = [{ straight = 300 }]\n[bots]\ncars = [{ distance = 30, lane = 6 }]\n",
                   4, 9, "too near a wall"},
        BrokenText{"BotOnThePlayer",
                   "[track]\npieces = [{ straight = 300 }]\n[bots]\ncars = [{ distance = 8 }]\n", 4, 9,
                   "units from the player"},
        BrokenText{"SlingHintWithoutPost",
                   "[track]\npieces = [{ straight = 300 }]\n[[hints]]\nkind = \"sling\"\n"
                   "piece = 1\noffset = 100\n",
                   3, 1, "no post lies within"},
        BrokenText{"PushHintWithoutBot",
                   "[track]\npieces = [{ straight = 300 }]\n[[hints]]\nkind = \"push\"\n"
                   "piece = 1\noffset = 100\n",
                   3, 1, "no bot to push"},
        BrokenText{
            "PushHintBesidePost",
            "[track]\npieces = [{ straight = 100 }, { corner = \"right\" }, { straight = 60 }]\n"
            "[bots]\ncars = [{ distance = 20 }]\n[[hints]]\nkind = \"push\"\npiece = 2\noffset = -10\n",
            5, 1, "would hook it"},
        BrokenText{"HintAtCornerExit",
                   "[track]\npieces = [{ straight = 100 }, { corner = \"right\" }, { straight = 100 }]\n"
                   "[[hints]]\nkind = \"sling\"\npiece = 3\noffset = 20\n",
                   3, 1, "20 units past the exit"},
        BrokenText{
            "ActiveWallOffRoad",
            "[track]\npieces = [{ straight = 300 }]\n[[active_walls]]\npiece = 1\noffset = 100\nwidth = 10\n"
            "lane = 5\n",
            3, 1, "reaches beyond the road"}),
    [](const ::testing::TestParamInfo<BrokenText>& info) { return std::string(info.param.name); });

// The other tables look at the first issue alone; this one shows that reading goes on after a
// mistake. Three faults, two on one line and one in another table, must each be reported once.
TEST(LevelLoader, ReportsEveryMistakeInFileOrder) {
    auto result =
        ParseLevel("[track]\npieces = [{ straight = -1 }, { corner = \"up\" }]\n[player]\nspeed = 3\n", "x");
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    const LoadError& error = std::get<LoadError>(result);
    ASSERT_EQ(error.issues.size(), 3u) << error.ToString();
    // The whole text is compared: one issue a line, each with the file's name "x" in front, and no
    // line break after the last. The places are those of the values -1 and "up", but of the key
    // itself for `speed`, since there the name is what is wrong.
    EXPECT_EQ(error.ToString(),
              "x:2:24: 'straight' is -1; allowed from 1 to 2000\n"
              "x:2:41: 'corner' is \"up\"; expected one of left, right\n"
              "x:4:1: unknown key 'speed' in [player]; expected distance, lane or reach");
}

// With no text there is no line or column to give, so the path is followed directly by the reason,
// in the system's own words for a file that does not exist.
TEST(LevelLoader, RefusesAMissingFileWithItsName) {
    auto result = LoadLevelFile(FixturePath("no_such_level.toml"));
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    EXPECT_EQ(std::get<LoadError>(result).ToString(),
              FixturePath("no_such_level.toml") + ": cannot read the level file: No such file or directory");
}

// These texts need not be refused at a given place, but they must come back as an error with at
// least one issue, not as a crash or an exception. They include an empty text, arrays nested 20
// deep inside `pieces`, numbers that are not finite or far too large, the lowest 64-bit integer as
// a piece number, and plain values where tables belong.
TEST(LevelLoader, SurvivesHostileText) {
    const char* texts[] = {
        "",
        "\xff\xfe\x00garbage",
        "[track]\npieces = [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]\n",
        "[track]\nstart = [nan, inf]\npieces = [{ straight = 1e300 }]\n",
        "[track]\npieces = [{ straight = 50 }]\n[[hints]]\nkind = 3\npiece = -9223372036854775808\n",
        "track = 5\nplayer = []\nbots = \"x\"\nhints = {}\n",
    };
    for (const char* text : texts) {
        auto result = ParseLevel(text, "hostile.toml");
        // Must come before the std::get below, which would throw if the text had been accepted.
        // The text is printed because the loop has no case names to tell one failure from another.
        ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << text;
        EXPECT_FALSE(std::get<LoadError>(result).issues.empty());
    }
}

}  // namespace
