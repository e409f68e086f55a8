// A garage purchase cut short by SIGKILL at any moment leaves the save from before it or
// the one after it: never coins taken without the car, nor a car without its price.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Headless.h"
#include "game/core/GameManager.h"
#include "game/core/Garage.h"
#include "tests/robust/KilledChild.h"

namespace {

using namespace tether::test;
using Save = std::map<std::string, int32_t>;

constexpr int kKills = 120;
constexpr int kMoney = 5000;
constexpr int kPrice = 1300;
const int kItem = game::Garage::ItemOf(2, 3);

const Save kBefore{{"Car", 0}, {"Cars", 1}, {"Money", kMoney}};
const Save kAfter{{"Car", 23}, {"Cars", 1 | (1 << kItem)}, {"Money", kMoney - kPrice}};

/// The child: a game that has the car taken back in one frame and buys it in the next,
/// reporting each frame with one byte on `report`, until it is killed.
[[noreturn]] void BuyForever(const std::string& path, int report) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    game::GameManager::ResetInstance();
    auto e = engine::MakeHeadlessEngine(1, path);
    auto& gm = e->CreateObject("GameManager").AddComponent<game::GameManager>();
    engine::SettingsStore& store = *e->FindSystem<engine::SettingsStore>();
    for (long n = 0; n < 1000000; ++n) {
        if (n % 2 == 0) {
            for (const auto& [k, v] : kBefore) store.SetInt(k, v);
        } else {
            gm.totalMoney = kMoney;
            if (game::Garage::Buy(store, gm, kItem, kPrice) != game::Garage::Purchase::Bought) ::_exit(4);
        }
        e->Frame(1.0 / 60.0);  // the frame's end writes the save
        if (::write(report, "x", 1) != 1) break;
    }
    ::_exit(3);
}

TEST(KillDuringPurchase, EveryKillLeavesTheSaveFromBeforeOrAfterIt) {
    std::string dirTemplate = ::testing::TempDir() + "tether-purchase-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate.data()), nullptr);
    const std::string path = engine::SettingsStore::PathInDir(dirTemplate);
    {
        engine::SettingsStore first(path);
        for (const auto& [k, v] : kBefore) first.SetInt(k, v);
        first.Flush();
    }
    std::mt19937 rng(2027);
    std::uniform_int_distribution<int> framesFirst(0, 5);
    std::uniform_int_distribution<long> extraUs(0, 400);
    int seen[3] = {0, 0, 0};  // before, after, neither
    for (int kill = 0; kill < kKills; ++kill) {
        const KillOutcome end =
            RunAndKill([&](int report) { BuyForever(path, report); }, framesFirst(rng), extraUs(rng));
        ASSERT_TRUE(end.reported) << "the buying child stopped reporting its frames (status " << end.status
                                  << ")";
        ASSERT_TRUE(end.killed) << "the buying child died on its own";

        int bad = 0;
        const Save saved = engine::SettingsStore::Parse(ReadAll(path), &bad);
        const int which = saved == kBefore ? 0 : saved == kAfter ? 1 : 2;
        EXPECT_NE(which, 2) << "kill " << kill << " left:\n" << ReadAll(path);
        ++seen[which];
        if (which == 2) break;
    }
    std::cout << "[ kills    ] " << kKills << ": before the purchase " << seen[0] << ", after it " << seen[1]
              << "\n";
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
