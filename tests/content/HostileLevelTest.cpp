// Level files written to hurt: nesting that would overflow the parser's stack, tracks too
// long to build, byte-order marks, devices and pipes in place of a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/level/LevelRules.h"
#include "tests/content/LevelTestSupport.h"

using namespace content;

namespace {

constexpr const char* kTrack = "[track]\npieces = [{ straight = 100 }]\n";

// Puts `between` between the parts but not before the first or after the last: Repeat("a", 3, ".")
// gives "a.a.a". With n at 0 the result is empty.
std::string Repeat(const std::string& part, int n, const std::string& between = "") {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? between : "") + part;
    return s;
}

// A text, the place of the first mistake (line and column count from 1) and a piece of the message
// expected there. The text is a std::string because many are put together at run time.
struct Refused {
    const char* name;
    std::string text;
    int line, column;
    const char* says;
};
// GoogleTest finds this by the argument's type and uses it to print the parameter. A failing case
// then shows its name in place of the raw contents of the struct.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class HostileText : public ::testing::TestWithParam<Refused> {};

// Each ASSERT guards the line after it: std::get throws if the text was accepted, and issues[0]
// needs a list that is not empty.
TEST_P(HostileText, IsRefusedAtTheMistakeWithoutCrashing) {
    const Refused& c = GetParam();
    auto result = ParseLevel(c.text, "level.toml");
    ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << c.name << " was accepted";
    const LoadError& error = std::get<LoadError>(result);
    ASSERT_FALSE(error.issues.empty());
    EXPECT_EQ(error.issues[0].line, c.line) << error.ToString();
    // For keys the place is the dot before the 17th part. In "a.a.a..." the 16th part is at column
    // 31 and its dot at 32; a leading "[" moves that to 33. For arrays it is the bracket itself:
    // after the four characters of "x = " the 17th is at column 21.
    EXPECT_EQ(error.issues[0].column, c.column) << error.ToString();
    EXPECT_NE(error.issues[0].message.find(c.says), std::string::npos) << error.ToString();
}

// The 17th part of a key, or the 17th bracket open at once, is where the file is refused.
INSTANTIATE_TEST_SUITE_P(
    Nesting, HostileText,
    ::testing::Values(
        // ~262 KB: toml++ alone recursed once a part and ran out of stack.
        Refused{"HugeTableHeader", kTrack + ("[" + Repeat("a", 131000, ".") + "]\n"), 3, 33, "dotted parts"},
        Refused{"HugeDottedKey", std::string(kTrack) + Repeat("a", 131000, ".") + " = 1\n", 3, 32,
                "dotted parts"},
        Refused{"QuotedPartsCountToo", std::string(kTrack) + "[" + Repeat("\"a\"", 20, ".") + "]\n", 3, 65,
                "dotted parts"},
        Refused{"SpacedParts", std::string(kTrack) + "[" + Repeat("a", 20, " . ") + "]\n", 3, 64,
                "dotted parts"},
        Refused{"DeepArrays", std::string(kTrack) + "x = " + Repeat("[", 40) + Repeat("]", 40) + "\n", 3, 21,
                "nested more than 16"},
        Refused{"DeepInlineTables",
                std::string(kTrack) + "x = " + Repeat("{ a = ", 40) + "1" + Repeat(" }", 40) + "\n", 3, 101,
                "nested more than 16"},
        Refused{"DeepArraysOverLines", std::string(kTrack) + "x = " + Repeat("[\n", 40) + Repeat("]\n", 40),
                19, 1, "nested more than 16"},
        // Within the limits toml++ itself answers; the key is unknown to a level.
        Refused{"SixteenPartsReachTheParser", std::string(kTrack) + Repeat("a", 16, ".") + " = 1\n", 3, 1,
                "unknown key 'a'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults of the track as a whole are reported at its header, 1:1, and those of a single value at
// the value. The two straights of the first case make 3990 units, and the corner and run-out take
// it past 4000. The staircase turns right and left by turns so that it keeps moving away and does
// not cross itself, which would be another mistake. The byte-order mark must not shift the place:
// "up" is at 2:11 with or without it.
INSTANTIATE_TEST_SUITE_P(
    Limits, HostileText,
    ::testing::Values(
        Refused{"LongerThanAnyLevel",
                "[track]\npieces = [{ straight = 2000 }, { corner = \"right\" }, { straight = 1990 }]\n", 1,
                1, "units long, run-out included; at most 4000"},
        Refused{"StaircaseOfLongStraights",
                "[track]\npieces = [" +
                    Repeat("{ straight = 2000 }, { corner = \"right\" }, { straight = 2000 }, "
                           "{ corner = \"left\" }",
                           4, ", ") +
                    ", { straight = 100 }]\n",
                1, 1, "at most 4000"},
        Refused{"PopupJustUnderItsMinimum", std::string(kTrack) + "[hud]\npopup_hide_time = 0.19\n", 4, 19,
                "allowed from 0.2 to 10"},
        Refused{"ByteOrderMarkKeepsPositions",
                "\xEF\xBB\xBF[track]\nheading = \"up\"\npieces = [{ straight = 50 }]\n", 2, 11,
                "expected one of north"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of Refused: it has no place or message, since the text has to load.
struct Accepted {
    const char* name;
    std::string text;
};
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

// get_if gives the error when there is one, so a failure prints what the loader objected to.
TEST_P(AcceptedText, Loads) {
    auto result = ParseLevel(GetParam().text, "level.toml");
    if (const auto* error = std::get_if<LoadError>(&result)) FAIL() << error->ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AcceptedText,
    ::testing::Values(
        Accepted{"ByteOrderMark", "\xEF\xBB\xBF" + std::string(kTrack)},
        Accepted{"PopupAtItsDocumentedMinimum", std::string(kTrack) + "[hud]\npopup_hide_time = 0.2\n"},
        Accepted{"PopupAtItsMaximum", std::string(kTrack) + "[hud]\npopup_hide_time = 10.0\n"},
        // Dots and brackets in comments and strings are no nesting.
        Accepted{"DotsInCommentsAndStrings", "# " + Repeat("a.[{", 100) +
                                                 "\n[track]\nheading = \"north\" # " + Repeat(".", 100) +
                                                 "\npieces = [{ straight = 100 }]\n"},
        Accepted{"JustUnderTheLongest",
                 "[track]\npieces = [{ straight = 1950 }, { corner = \"right\" }, { straight = 1990 }]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- files that are not level files ------------------------------------------------------

struct NotAFile {
    const char* name;
    // Prepares the case inside the fresh folder `dir` and returns the path to load. It is a plain
    // function pointer, so the lambdas in the table must not capture anything.
    std::string (*make)(const std::string& dir);
    const char* says;
};
void PrintTo(const NotAFile& c, std::ostream* os) {
    *os << c.name;
}

class NotALevelFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(NotALevelFile, IsRefusedWithoutReadingItOrBlocking) {
    // mkdtemp overwrites the six X in place with a name not yet in use, which is why the string is
    // not const. Each case gets a folder of its own, so cases run side by side do not meet.
    std::string dir = std::filesystem::temp_directory_path().string() + "/tether-level-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = GetParam().make(dir);
    // Opening a pipe for reading normally waits for a writer, and here none comes; /dev/zero never
    // reaches an end. A loader that simply opened and read the path would hang the test instead of
    // failing it.
    auto result = LoadLevelFile(path);
    // Cleared before the checks, because a failing ASSERT leaves the function at once and the
    // folder would stay behind. It removes `dir` and not `path`, which may be a device outside it.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    const std::string message = std::get<LoadError>(result).ToString();
    // rfind with start 0 can match at the front alone, so this asks whether the message begins
    // with the path and the reason.
    EXPECT_EQ(message.rfind(path + ": cannot read the level file: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotALevelFile,
    ::testing::Values(NotAFile{"Device", [](const std::string&) { return std::string("/dev/zero"); },
                               "not a regular file"},
                      NotAFile{"Fifo",
                               [](const std::string& d) {
                                   const std::string p = d + "/level.toml";
                                   // EXPECT and not ASSERT: ASSERT returns without a value, which
                                   // does not compile in a function that returns a string.
                                   EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
                                   return p;
                               },
                               "not a regular file"},
                      NotAFile{"Folder", [](const std::string& d) { return d; }, "a folder"},
                      NotAFile{"TooLarge",
                               [](const std::string& d) {
                                   const std::string p = d + "/level.toml";
                                   // The track is valid and the run of '#' after it is one long
                                   // comment, so the size is the one thing to object to: the limit
                                   // plus the length of kTrack. The unnamed stream closes at the
                                   // end of the statement, so the file is fully written before its
                                   // path is returned.
                                   std::ofstream(p)
                                       << kTrack << std::string(LevelRules::Limits::MAX_FILE_BYTES, '#');
                                   return p;
                               },
                               "larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
