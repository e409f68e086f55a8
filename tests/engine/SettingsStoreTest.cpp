// The saved-settings store: defaults, round trip, one write per frame, atomic replace, recovery.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks what the settings store reports against the raw text on disk. Each test works in its own
// temporary folder, named after the seed and the test and removed before and after it. Write
// plants a file for the store to load, and Read fetches the text without going through the store.
// Setting a value does not touch the disk: the file is written when a frame runs or when the store
// is destroyed, so tests end the store's scope or step an engine before they read.
struct StoreFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("tether-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it has to stay declared after it.
    std::string path = SettingsStore::PathInDir(dir.string());
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Read() const {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Write(const std::string& text) const {
        // SetUp removed the folder, and opening a stream does not create one.
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the text is on file before a
        // store opens it.
        std::ofstream(path) << text;
    }
};

TEST_F(StoreFixture, MissingFileGivesDefaultsAndRoundTrips) {
    {
        SettingsStore s(path);
        EXPECT_FALSE(s.HasKey("Money"));
        EXPECT_EQ(s.GetInt("Money", 100), 100);
        s.SetInt("Money", 135);
        s.SetInt("CurrentLevel", 4);
    }  // destroyed: flushed
    SettingsStore again(path);
    EXPECT_EQ(again.GetInt("Money"), 135);
    EXPECT_EQ(again.GetInt("CurrentLevel"), 4);
    // Keys come out sorted, not in the order they were set: Money was set first but is written
    // second.
    EXPECT_EQ(Read(), "CurrentLevel=4\nMoney=135\n");
}

// New keys take entries the store keeps ready; more keys than it keeps ready, and keys
// too long to fit a string in place, are stored and saved all the same.
TEST_F(StoreFixture, ManyNewKeysAndLongOnesAreAllKept) {
    std::map<std::string, int32_t> expected;
    {
        SettingsStore s(path);
        // Of the 40 keys, 14 are long (0, 3, ... 39) and 26 short. Values run from -20 to 253, so
        // negative numbers make the round trip too.
        for (int i = 0; i < 40; ++i) {
            const std::string key = (i % 3 == 0 ? "AVeryLongSettingsKeyNumber" : "Key") + std::to_string(i);
            s.SetInt(key, i * 7 - 20);
            expected[key] = i * 7 - 20;
        }
        s.SetInt("Key1", 99);  // written again: one entry, the new value
        expected["Key1"] = 99;
        // No expected value equals the fallback: i * 7 - 20 is never -1, so a lost key cannot pass
        // unnoticed.
        for (const auto& [k, v] : expected) EXPECT_EQ(s.GetInt(k, -1), v) << k;
    }
    EXPECT_EQ(Read(), SettingsStore::Serialize(expected));
    SettingsStore again(path);
    for (const auto& [k, v] : expected) EXPECT_EQ(again.GetInt(k, -1), v) << k;
}

TEST_F(StoreFixture, KeysWrittenInOneFrameLandInOneFileWrite) {
    Engine e;
    // The engine takes ownership, and its frames are what trigger the write.
    SettingsStore& s = e.AddSystem(std::make_unique<SettingsStore>(path));
    s.SetInt("Money", 1);
    s.SetInt("CurrentLevel", 2);
    s.SetInt("Vibro", 1);
    s.SetInt("Sound", 0);
    EXPECT_EQ(s.WriteCount(), 0);
    e.Frame(1.0 / 60);
    EXPECT_EQ(s.WriteCount(), 1);
    e.Frame(1.0 / 60);
    EXPECT_EQ(s.WriteCount(), 1);  // nothing changed
}

TEST_F(StoreFixture, WriteInterruptedBeforeRenameKeepsTheOldFileWhole) {
    Write("Money=100\n");
    // With rename off, the new text is written but never moved over the real file, which is the
    // state a crash between the two steps would leave.
    ASSERT_TRUE(SettingsStore::WriteAtomically(path, "Money=999\nCurrentLevel=5\n", /*rename=*/false));
    EXPECT_EQ(Read(), "Money=100\n");
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("Money"), 100);
    EXPECT_FALSE(s.HasKey("CurrentLevel"));
}

TEST_F(StoreFixture, BadLinesAreDroppedOthersKept) {
    // Dropped are a value that is no number, an empty key, and 99999999999, which exceeds the
    // 32-bit limit of 2147483647. The carriage return after 7 does no harm, and a key nobody knows
    // is kept.
    Write("Money=135\nCurrentLevel=abc\n=5\nSound=99999999999\nUnknownKey=7\r\n\nVibro=0\n");
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("Money"), 135);
    EXPECT_FALSE(s.HasKey("CurrentLevel"));
    EXPECT_FALSE(s.HasKey("Sound"));
    EXPECT_EQ(s.GetInt("UnknownKey"), 7);
    EXPECT_EQ(s.GetInt("Vibro", 1), 0);
    int bad = 0;
    SettingsStore::Parse("Money=135\nCurrentLevel=abc\n=5\n", &bad);
    // The two bad lines are "abc" and the empty key; the end of the text after the last newline
    // does not count as a third.
    EXPECT_EQ(bad, 2);
}

TEST_F(StoreFixture, GarbageFileGivesDefaults) {
    // The length of 30 is one more than the 29 characters written out, so the closing zero byte
    // goes into the file as well.
    Write(std::string("\x01\x02garbage\xff\nno equals here\n==\n", 30));
    SettingsStore s(path);
    EXPECT_FALSE(s.HasKey("Money"));
    EXPECT_EQ(s.GetInt("Money", 100), 100);
}

}  // namespace
