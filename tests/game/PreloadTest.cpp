// The loading screen: which level scene it loads and how the bar follows the load.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HeadlessGameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Preload.h"

using namespace game;
using namespace tether::test;

namespace {

constexpr int kSteps = 20;

int CountOf(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        for (int level = 1; level <= 6; ++level) {
            std::vector<engine::SceneStep> steps(kSteps,
                                                 [](engine::Engine& en) { en.CreateObject("track piece"); });
            e->Scenes().Register("Level_" + std::to_string(level), std::move(steps));
        }
    }
    /// The first scene: the game manager and the loading screen with its bar.
    void Boot(std::optional<int> savedLevel) {
        if (savedLevel) Store(*e).SetInt("CurrentLevel", *savedLevel);
        AddGameManager(*e);
        engine::GameObject& screen = e->CreateObject("loading screen");
        engine::GameObject& bar = e->CreateObject("bar", &screen.transform);
        img = &bar.AddComponent<engine::Image>();
        img->fillAmount = 0.f;
        screen.AddComponent<Preload>()._loadImg = img;
    }
    /// Frames until a scene is active (at most a few more than the steps).
    void RunLoad() {
        for (int i = 0; i < kSteps + 5 && e->Scenes().ActiveSceneName().empty(); ++i) e->Frame(kFrame);
    }
    std::unique_ptr<engine::Engine> e;
    engine::Image* img = nullptr;
};

struct LevelCase {
    std::optional<int> saved;
    const char* scene;
    int warnings;
};
class PreloadLevelTest : public PreloadTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PreloadLevelTest, LoadsTheSceneOfTheSavedLevel) {
    const LevelCase c = GetParam();
    ::testing::internal::CaptureStderr();
    Boot(c.saved);
    RunLoad();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(e->Scenes().ActiveSceneName(), c.scene);
    EXPECT_EQ(GameManager::Instance->currentLevel, std::stoi(std::string(c.scene).substr(6)));
    EXPECT_EQ(CountOf(log, "warning"), c.warnings) << log;
    EXPECT_EQ(e->ObjectCount(), 1u + kSteps);  // the manager survived, the loading screen went
}

INSTANTIATE_TEST_SUITE_P(Levels, PreloadLevelTest,
                         ::testing::Values(LevelCase{std::nullopt, "Level_1", 0}, LevelCase{6, "Level_6", 0},
                                           LevelCase{3, "Level_3", 0}, LevelCase{0, "Level_1", 1},
                                           LevelCase{7, "Level_1", 1}, LevelCase{-4, "Level_1", 1}));

TEST_F(PreloadTest, TheBarIsHalfFullAtProgress045AndFullFrom09) {
    Boot(std::nullopt);
    // Each frame builds one step at its end; the bar shows the progress reported by then.
    for (int frame = 1; frame <= 10; ++frame) e->Frame(kFrame);
    EXPECT_NEAR(img->fillAmount, 0.5f, 1e-5f);  // 9 of 20 steps: 0.45
    for (int frame = 11; frame <= 19; ++frame) e->Frame(kFrame);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.f);  // 18 of 20 steps: 0.9
    EXPECT_TRUE(e->Scenes().ActiveSceneName().empty());
    e->Frame(kFrame);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_1");
}

TEST(PreloadFill, FollowsTheProgressUpTo09) {
    const struct {
        float progress, fill;
    } cases[] = {{0.f, 0.f}, {0.45f, 0.5f}, {0.9f, 1.f}, {0.95f, 1.f}, {1.f, 1.f}};
    for (auto c : cases) EXPECT_NEAR(Preload::FillFor(c.progress), c.fill, 1e-6f) << c.progress;
}

TEST(PreloadName, LevelScenesAreNamedWithoutLeadingZeros) {
    EXPECT_EQ(Preload::LevelSceneName(1), "Level_1");
    EXPECT_EQ(Preload::LevelSceneName(6), "Level_6");
}

}  // namespace
