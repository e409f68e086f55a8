// A save cut short by SIGKILL at any moment leaves the settings file as the old save or
// the new one, never a mix, a part or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/SettingsStore.h"
#include "tests/robust/KilledChild.h"

namespace {

using namespace tether::test;
using Save = std::map<std::string, int32_t>;

constexpr int kKills = 200;

/// Two saves of the same keys whose values differ in every line and in length, so a
/// torn file cannot pass for either.
Save MakeSave(bool second) {
    Save s;
    for (int i = 0; i < 60; ++i) s["Key" + std::to_string(i)] = second ? -100003 * (i + 1) : i;
    return s;
}

void Write(engine::SettingsStore& store, const Save& save) {
    for (const auto& [k, v] : save) store.SetInt(k, v);
    store.Flush();
}

/// The child: saves the two sets in turn, reporting each finished flush with one byte on
/// `report`, until it is killed (or its parent is gone).
[[noreturn]] void SaveForever(const std::string& path, int report) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const Save saves[2] = {MakeSave(true), MakeSave(false)};
    engine::SettingsStore store(path);
    for (long n = 0; n < 1000000; ++n) {
        Write(store, saves[n % 2]);
        if (::write(report, "x", 1) != 1) break;
    }
    ::_exit(3);
}

/// The save the file reads as through a fresh store: 'A', 'B', or '?' for neither.
char ReadBack(const std::string& path, const Save& a, const Save& b) {
    const engine::SettingsStore store(path);
    auto matches = [&](const Save& s) {
        for (const auto& [k, v] : s)
            if (!store.HasKey(k) || store.GetInt(k) != v) return false;
        return true;
    };
    return matches(a) ? 'A' : matches(b) ? 'B' : '?';
}

TEST(KillDuringSave, EveryKillLeavesTheOldOrTheNewSave) {
    std::string dirTemplate = ::testing::TempDir() + "tether-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate.data()), nullptr);
    const std::string dir = dirTemplate;
    const std::string path = engine::SettingsStore::PathInDir(dir);

    const Save a = MakeSave(false), b = MakeSave(true);
    const std::string textA = engine::SettingsStore::Serialize(a),
                      textB = engine::SettingsStore::Serialize(b);
    {
        engine::SettingsStore first(path);
        Write(first, a);
    }
    ASSERT_EQ(ReadAll(path), textA);

    // Kills land up to about two flushes after a random number of finished ones, so they
    // fall before, inside and between writes.
    const auto t0 = std::chrono::steady_clock::now();
    {
        engine::SettingsStore timing(path + ".timing");
        for (int i = 0; i < 10; ++i) Write(timing, i % 2 ? a : b);
    }
    const auto flushUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() /
        10;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> flushesFirst(0, 3);
    std::uniform_int_distribution<long> extraUs(0, std::max<long>(2 * flushUs, 50));

    int seen[3] = {0, 0, 0};  // A, B, neither
    int cutMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const KillOutcome end =
            RunAndKill([&](int report) { SaveForever(path, report); }, flushesFirst(rng), extraUs(rng));
        ASSERT_TRUE(end.reported) << "the saving child stopped reporting its flushes";
        ASSERT_TRUE(end.killed) << "the saving child died on its own";

        const std::string text = ReadAll(path);
        const bool whole = text == textA || text == textB;
        EXPECT_TRUE(whole) << "kill " << kill << " left " << text.size() << " bytes:\n" << text;
        const char read = ReadBack(path, a, b);
        EXPECT_EQ(read, text == textA ? 'A' : 'B') << "kill " << kill;
        ++seen[read == 'A' ? 0 : read == 'B' ? 1 : 2];
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (engine::SettingsStore::IsTemporaryName(entry.path().filename().string(), "settings"))
                ++cutMidWrite;
        if (!whole) break;
    }
    std::cout << "[ kills    ] " << kKills << ": old/new save A " << seen[0] << ", B " << seen[1]
              << ", temporary left behind " << cutMidWrite << " times (one flush ~" << flushUs << " us)\n";
    // Both saves must turn up, or the kills never came near a write and proved nothing.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(seen[2], 0);

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
