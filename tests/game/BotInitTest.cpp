// A bot's car model: which pool it comes from, where it sits, and what the pools keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotTrackScene.h"
#include "game/bots/BotInit.h"

using namespace game;
using namespace tether::test;

namespace {

// Checks BotInit's model choice by spawning bots against pools of named templates and reading
// which child appears under the bot's model parent. Each template builds a new object when
// invoked, so a pool entry can serve many bots. The fixture seeds the engine with a known value,
// which lets a second generator replay the draws and predict every name. Pools and difficulty must
// be set before a bot is spawned, since the draw happens as it wakes.
engine::Template Model(const std::string& name, engine::Vec3 pos = engine::Vec3(0.f), float yaw = 0.f,
                       engine::Vec3 scale = engine::Vec3(1.f)) {
    // Captures by value, because the template is invoked long after the arguments of this call are
    // gone.
    return engine::Template{[=](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& m = e.CreateObject(name);
        m.transform.SetPosition(pos);
        m.transform.SetEulerAngles(engine::Vec3(0.f, yaw, 0.f));
        m.transform.SetLocalScale(scale);
        return m;
    }};
}

class BotInitTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 7;
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine(kSeed);
        gm = &AddGameManager(*e);
        gm->hardCarsPool = {Model("Hard0"), Model("Hard1")};
        gm->simpleCarsPool = {Model("Simple0"), Model("Simple1"), Model("Simple2")};
    }

    /// A bot with its model parent; BotInit draws on creation.
    engine::GameObject& SpawnBot() {
        // The bot stays dormant until its model parent is assigned; waking it earlier would let
        // BotInit run without a place to put the model.
        engine::GameObject& bot = Dormant(*e, "Bot");
        engine::GameObject& parent = e->CreateObject("CarParent", &bot.transform);
        parent.transform.SetLocalPosition(engine::Vec3(0.f, 0.5f, 0.f));
        bot.AddComponent<BotInit>()._carParent = &parent;
        Wake(bot);
        return parent;
    }

    static std::string ModelName(engine::GameObject& parent) {
        auto children = parent.Children();
        // A count other than one becomes a text such as "<0 models>", so a failed comparison
        // reports how many models were found.
        return children.size() == 1 ? children[0]->Name()
                                    : "<" + std::to_string(children.size()) + " models>";
    }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
};

// The draws follow the engine's seeded generator: a percentage draw, then an index into
// the chosen pool. Replaying the same draws tells which model each bot must show.
TEST_F(BotInitTest, PoolFollowsTheFirstDrawAgainstTheDifficulty) {
    for (int percent : {0, 30, 100}) {
        SCOPED_TRACE(percent);
        ResetGlobals();
        // A new engine for each percentage restarts its generator at the seed, in step with the
        // replay created below.
        e = MakeEngine(kSeed);
        gm = &AddGameManager(*e);
        gm->hardCarsPool = {Model("Hard0"), Model("Hard1")};
        gm->simpleCarsPool = {Model("Simple0"), Model("Simple1"), Model("Simple2")};
        gm->difficultyPercent = percent;

        engine::Random replay(kSeed);
        int hardCount = 0;
        for (int i = 0; i < 40; ++i) {
            // The draws must keep this order and these ranges, two per bot; one extra or missing
            // draw would shift every later prediction. At 30 percent, a draw of 29 picks the hard
            // pool and 30 the simple one.
            int r = replay.Range(0, 100);
            bool hard = r < percent;
            int index = replay.Range(0, hard ? 2 : 3);
            std::string expected = (hard ? "Hard" : "Simple") + std::to_string(index);
            EXPECT_EQ(ModelName(SpawnBot()), expected) << "bot " << i << ", first draw " << r;
            hardCount += hard;
        }
        if (percent == 0) {
            EXPECT_EQ(hardCount, 0);
        } else if (percent == 100) {
            EXPECT_EQ(hardCount, 40);
        } else {
            // Forty bots at 30 percent must include both kinds, which shows that the fixed seed
            // exercises both branches.
            EXPECT_GT(hardCount, 0);
            EXPECT_LT(hardCount, 40);
        }
        EXPECT_EQ(gm->hardCarsPool.size(), 2u);  // drawing never takes a model out
        EXPECT_EQ(gm->simpleCarsPool.size(), 3u);
    }
}

TEST_F(BotInitTest, AnEmptyPoolLendsTheOtherPoolsModels) {
    struct Case {
        int percent;
        bool emptyHard;
        const char* expectedPrefix;
    };
    // Each percentage forces the pool that is then emptied: at 100 every draw is below the limit,
    // at 0 none is. The lending pool holds a single model, so the expected name ends in 0 whatever
    // the index draw gives.
    for (const Case& c : {Case{100, true, "Simple"}, Case{0, false, "Hard"}}) {
        SCOPED_TRACE(c.percent);
        gm->difficultyPercent = c.percent;
        if (c.emptyHard) {
            gm->hardCarsPool.clear();
            gm->simpleCarsPool = {Model("Simple0")};
        } else {
            gm->simpleCarsPool.clear();
            gm->hardCarsPool = {Model("Hard0")};
        }
        EXPECT_EQ(ModelName(SpawnBot()), std::string(c.expectedPrefix) + "0");
    }
    gm->simpleCarsPool.clear();
    gm->hardCarsPool.clear();
    EXPECT_EQ(SpawnBot().Children().size(), 0u);  // nothing to draw from: no model, no fault
}

TEST_F(BotInitTest, ModelSitsAtTheParentsOriginWithItsStoredRotationAndScale) {
    gm->difficultyPercent = 0;
    gm->simpleCarsPool = {Model("Offset", engine::Vec3(5.f, 2.f, -3.f), 30.f, engine::Vec3(2.f))};
    engine::GameObject& parent = SpawnBot();
    engine::GameObject& model = *parent.Children().at(0);
    // The template's own position of (5, 2, -3) must be dropped, while its 30° yaw and scale of 2
    // survive the parenting.
    EXPECT_EQ(model.transform.LocalPosition(), engine::Vec3(0.f));
    EXPECT_NEAR(model.transform.LocalEulerAngles().y, 30.f, 1e-3f);
    EXPECT_EQ(model.transform.LocalScale(), engine::Vec3(2.f));
}

TEST_F(BotInitTest, TwoBotsMayShowTheSameModel) {
    gm->difficultyPercent = 0;
    gm->simpleCarsPool = {Model("Only")};
    EXPECT_EQ(ModelName(SpawnBot()), "Only");
    // The second spawn would find an empty pool if the first had used up the template.
    EXPECT_EQ(ModelName(SpawnBot()), "Only");
    EXPECT_EQ(gm->simpleCarsPool.size(), 1u);
}

// The model must be there before any start callback of the bot (its effects look up
// the model's parts when they start).
struct StartProbe : engine::Component {
    engine::Ref<engine::GameObject> parent;
    // Starts at a count no bot here reaches, so a start callback that never ran can't pass for one
    // that saw zero or one model.
    size_t childrenAtStart = 99;
    void OnStart() override { childrenAtStart = parent->Children().size(); }
};

TEST_F(BotInitTest, ModelExistsBeforeTheBotStarts) {
    engine::GameObject& bot = Dormant(*e, "Bot");
    engine::GameObject& parent = e->CreateObject("CarParent", &bot.transform);
    // Added ahead of BotInit, so the probe doesn't depend on being the later component to find the
    // model in place.
    StartProbe& probe = bot.AddComponent<StartProbe>();
    probe.parent = &parent;
    bot.AddComponent<BotInit>()._carParent = &parent;
    Wake(bot);
    e->Frame(kFrame);
    EXPECT_EQ(probe.childrenAtStart, 1u);
}

}  // namespace
