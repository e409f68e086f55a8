// The game's executable against hostile command lines, outputs that cannot be written and
// saves that are damaged, unreadable or held by another run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "engine/platform/SettingsStore.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"

using namespace tether::test;

namespace {

// Moves on by one character after a match, so overlapping matches count too; the tests compare
// with 1 to show that a warning came exactly once.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A command line to refuse and a piece of the message expected. An argument that is exactly DIR or
// FIFO is swapped for a path in the test's temporary folder, which is not known until the test
// runs.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const BadArgs& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommandLine : public ::testing::TestWithParam<BadArgs> {};

TEST_P(RefusedCommandLine, ExitsTwoWithWhatIsWrong) {
    TempDir dir;
    std::vector<std::string> args = {"--data-dir", dir.Path()};
    for (const std::string& a : GetParam().args)
        args.push_back(a == "DIR" ? dir.Path() : a == "FIFO" ? dir.File("fifo") : a);
    // Made in every case, though two use it. Nobody writes to the pipe, so a plain blocking open
    // for reading would hang: the refusal has to come before that.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    auto run = TetherProcess::Run(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("result:"), std::string::npos) << "the run went on:\n" << run.out;
    EXPECT_FALSE(std::filesystem::exists("--headless")) << "a value that is an option became a file name";
}

// Bounds are tried just past their end: 18446744073709551616 is 2^64 and 9223372036854775808 is
// 2^63, one more than unsigned and signed 64-bit integers hold. ' 3', '+3' and '0x3' are forms the
// C number functions can accept, so these rows pin down a stricter reading. 1e1 is 10, inside 0 to
// 60, and is refused for its form, 60.5 for its size. /dev/zero never ends, so reading it whole
// would not finish. The names become part of the test names, so they hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedCommandLine,
    ::testing::Values(
        BadArgs{"MissingTraceName", {"--trace", "--headless"}, "'--headless' looks like an option"},
        BadArgs{"MissingLevel", {"--headless", "--level", "--autoplay"}, "looks like an option"},
        BadArgs{"NegativeSeed",
                {"--headless", "--seed", "-1"},
                "not a whole number from 0 to 18446744073709551615"},
        BadArgs{"SeedPastTwoToThe64", {"--headless", "--seed", "18446744073709551616"}, "from 0 to"},
        BadArgs{
            "FramesPastInt64", {"--headless", "--frames", "9223372036854775808"}, "from 1 to 1000000000000"},
        BadArgs{
            "NoFrames", {"--headless", "--frames", "0"}, "'0' is not a whole number from 1 to 1000000000000"},
        BadArgs{"LevelWithSpace", {"--headless", "--level", " 3"}, "from 1 to 6"},
        BadArgs{"LevelInHex", {"--headless", "--level", "0x3"}, "from 1 to 6"},
        BadArgs{"LevelWithSign", {"--headless", "--level", "+3"}, "from 1 to 6"},
        BadArgs{"LevelPastSix", {"--headless", "--level", "7"}, "from 1 to 6"},
        BadArgs{"NoLevelsToPlay", {"--headless", "--play-levels", "0"}, "from 1 to 100000"},
        BadArgs{"LingerInExponent", {"--headless", "--linger", "1e1"}, "a number from 0 to 60"},
        BadArgs{"LingerTooLong", {"--headless", "--linger", "60.5"}, "a number from 0 to 60"},
        BadArgs{"LevelFileDevice", {"--headless", "--level-file", "/dev/zero"}, "not a regular file"},
        BadArgs{"LevelFilePipe", {"--headless", "--level-file", "FIFO"}, "not a regular file"},
        BadArgs{"InputDevice", {"--headless", "--input", "/dev/zero"}, "not a regular file"},
        BadArgs{"InputPipe", {"--headless", "--input", "FIFO"}, "not a regular file"},
        BadArgs{"InputFolder", {"--headless", "--input", "DIR"}, "a folder"},
        BadArgs{"TraceIntoMissingFolder",
                {"--headless", "--trace", "/nonexistent/t.jsonl"},
                "no folder /nonexistent"},
        BadArgs{"TraceOntoFolder", {"--headless", "--trace", "DIR"}, "a folder"},
        BadArgs{"ScreenshotIntoMissingFolder",
                {"--offscreen", "--screenshot", "/nonexistent/x.png"},
                "no folder /nonexistent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileOutputs, ATraceOntoAFullDiskIsReportedAndTheRunExitsNonZero) {
    TempDir dir;
    // /dev/full can be opened, but writes to it fail with no space left, so the error turns up
    // once the run is under way: the exit code is 1, not the 2 of a refused command line.
    auto run = TetherProcess::Run(
        {"--headless", "--frames", "300", "--data-dir", dir.Path(), "--trace", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("could not write the trace /dev/full: No space left on device"), std::string::npos)
        << run.err;
    // The run still goes on to its 300-frame limit, without --autoplay to finish the level, and
    // reports that.
    EXPECT_EQ(run.Outcome(), "timeout") << run.out;
}

TEST(HostileOutputs, ATraceToStandardOutputStillWorks) {
    TempDir dir;
    auto run = TetherProcess::Run(
        {"--headless", "--frames", "10", "--data-dir", dir.Path(), "--trace", "/dev/stdout"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Standard output is a plain file here, opened twice (by the trace and as stdout), so the
    // summary line may land over the first trace line: the later ones show.
    EXPECT_NE(run.out.find("{\"step\":5,"), std::string::npos) << run.out.substr(0, 200);
}

// ---- the save ------------------------------------------------------------------------

std::map<std::string, int32_t> Saved(const TempDir& dir) {
    return engine::SettingsStore::Parse(ReadText(dir.File("settings")), nullptr);
}

TEST(HostileSave, ASaveThatCannotBeReadIsKeptAndTheGamePlaysOnWithDefaults) {
    TempDir dir;
    // A link to an endless device: a loader that read to the end of the file would never return.
    std::filesystem::create_symlink("/dev/zero", dir.File("settings"));
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), "1");
    EXPECT_EQ(Count(run.err, "cannot be read"), 1u) << run.err;
    // symlink_status looks at the link itself. A save that wrote a new file and renamed it over
    // this one would have replaced the link.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir.File("settings"))));
    EXPECT_EQ(std::filesystem::read_symlink(dir.File("settings")), "/dev/zero");
}

TEST(HostileSave, ASecondRunOnTheSameDataDirSaysOnceThatItSavesNothing) {
    TempDir dir;
    dir.Write("settings", "CurrentLevel=2\nMoney=555\n");
    // Must be a named object that lives to the end of the test: it holds the save while the child
    // runs.
    engine::SettingsStore first(dir.File("settings"));  // the first run, still going
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--data-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), "2") << "the second run plays the saved progress";
    EXPECT_EQ(Count(run.err, "will not be saved"), 1u) << run.err;
    // A saved finish would have changed the text, so identical text shows that nothing was
    // written.
    EXPECT_EQ(ReadText(dir.File("settings")), "CurrentLevel=2\nMoney=555\n");
}

// A damaged save and what a finished run makes of it; warns is the piece of the message that must
// come exactly once.
struct Damaged {
    const char* name;
    const char* saved;
    const char* level;  // the level played
    int nextLevel;      // CurrentLevel after the finish
    // True where the bad Money is replaced by the starting 100, so the total after the finish is
    // 100 plus the run's coins.
    bool moneyFromStart;
    const char* warns;
};
void PrintTo(const Damaged& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSave : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedSave, IsMendedWithOneWarningAndTheFinishSavesSoundValues) {
    const Damaged& c = GetParam();
    TempDir dir;
    dir.Write("settings", c.saved);
    auto run = TetherProcess::Run({"--headless", "--autoplay", "--data-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Outcome(), "finished") << run.out;
    EXPECT_EQ(run.Summary("level"), c.level) << run.out;
    EXPECT_EQ(Count(run.err, c.warns), 1u) << run.err;
    auto saved = Saved(dir);
    EXPECT_EQ(saved["CurrentLevel"], c.nextLevel);
    if (c.moneyFromStart) {
        EXPECT_EQ(saved["Money"], 100 + std::stoi(run.Summary("coins")));
    }
}

// CurrentLevel=9 and 0 fall back to level 1, so the finish saves 2. -2147483648 is the smallest
// 32-bit integer. The byte order mark row plays level 3 and saves 4, which needs the key right
// behind the mark to be read; its literal is split in two because \xBF followed by C would be
// taken as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Saves, DamagedSave,
                         ::testing::Values(Damaged{"LevelPastTheLast", "CurrentLevel=9\nMoney=50\n", "1", 2,
                                                   false, "CurrentLevel=9 is not a level"},
                                           Damaged{"LevelZero", "CurrentLevel=0\n", "1", 2, false,
                                                   "CurrentLevel=0 is not a level"},
                                           Damaged{"NegativeMoney", "CurrentLevel=1\nMoney=-2147483648\n",
                                                   "1", 2, true, "Money=-2147483648"},
                                           Damaged{"ByteOrderMark",
                                                   "\xEF\xBB\xBF"
                                                   "CurrentLevel=3\nMoney=-5\n",
                                                   "3", 4, true, "Money=-5"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
