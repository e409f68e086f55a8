// The post to hook next must be in plain sight before the moment to press: on the screen
// and clear of everything the interface draws, for at least two seconds before each press
// the built-in driver makes, on every corner of every shipped level and of test tracks with
// short straights. Whatever the level files become, the camera has to keep this true.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/level/LevelRules.h"
#include "content/level/TrackBuilder.h"
#include "content/scene/GameScenes.h"
#include "content/scene/Screens.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/grappling/ClickListener.h"
#include "game/grappling/GrapPoint.h"
#include "game/grappling/Grappling.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/Paths.h"

using namespace tether::test;

namespace {

constexpr double kLeadSeconds = 2.0;
constexpr float kPostRadius = content::LevelRules::Sizes::POST_RADIUS;
constexpr float kPostTop = content::LevelRules::Sizes::POST_HEIGHT + kPostRadius;  // the knob's top

struct Box {
    engine::Vec2 min{1e9f}, max{-1e9f};
    void Add(engine::Vec2 p) { min = glm::min(min, p), max = glm::max(max, p); }
    bool Meets(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

std::string Describe(const Box& b) {
    std::ostringstream s;
    s << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
    return s.str();
}

/// Whatever the interface drew this frame that could hide a post: every quad that shows,
/// except the ones that cover most of the screen (backdrops, the loading screen).
std::vector<Box> Panels(const engine::UiDrawList& list, engine::Vec2 screen) {
    std::vector<Box> out;
    for (size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        Box b;
        float alpha = 0.f;
        for (size_t k = 0; k < 4; ++k) {
            b.Add(list.vertices[q + k].position);
            alpha = std::max(alpha, list.vertices[q + k].color.a);
        }
        if (alpha < 0.05f || (b.max.x - b.min.x) * (b.max.y - b.min.y) > 0.6f * screen.x * screen.y) continue;
        out.push_back(b);
    }
    return out;
}

/// Why the post is not in plain sight this frame ("" when it is).
std::string Hidden(const engine::Camera& cam, const engine::Vec3& post, engine::Vec2 screen,
                   const std::vector<Box>& panels) {
    const engine::Vec3 side = cam.GetTransform().Right() * kPostRadius;
    Box b;
    for (const engine::Vec3& p : {post - side, post + side, post + side + engine::Vec3(0, kPostTop, 0),
                                  post - side + engine::Vec3(0, kPostTop, 0)}) {
        const engine::Vec3 s = cam.WorldToScreenPoint(p, screen);
        if (s.z <= 0.f) return "behind the camera";
        b.Add({s.x, s.y});
    }
    if (b.min.x < 0.f || b.min.y < 0.f || b.max.x > screen.x || b.max.y > screen.y)
        return "off the screen at " + Describe(b);
    for (const Box& p : panels)
        if (b.Meets(p)) return "at " + Describe(b) + " under the interface at " + Describe(p);
    return "";
}

struct Press {
    double time;
    engine::Vec3 post;
};

struct Sample {
    double time;
    std::map<uint64_t, std::string> hidden;  // by post id
};

/// A shipped level (file empty) or a test track played as level 1.
struct Track {
    std::string name;
    int level;
    std::string file;
};
void PrintTo(const Track& t, std::ostream* os) {
    *os << t.name;
}

std::vector<Track> Tracks() {
    std::vector<Track> out;
    for (int n = 1; n <= 6; ++n) out.push_back({"Level" + std::to_string(n), n, ""});
    // Short straights, where the next post comes up while the car still swings, and the
    // other kinds of turn.
    out.push_back({"QuickCorners", 1, E2eLevelPath("quick_corners")});
    for (const char* f : {"s_bend", "u_turn", "push_hint"}) out.push_back({f, 1, FixtureLevelPath(f)});
    return out;
}

class PostInView : public ::testing::TestWithParam<Track> {};

TEST_P(PostInView, ForTwoSecondsBeforeEveryPress) {
    const int level = GetParam().level;
    GameHarness::Options options;
    options.autopilot = true;
    if (!GetParam().file.empty()) options.levelFiles = {{level, GetParam().file}};
    GameHarness game(options);
    engine::Engine& e = game.Engine();
    e.FindSystem<engine::SettingsStore>()->SetOverride(game::Constants::PrefsTags::CURRENT_LEVEL, level);
    ASSERT_TRUE(game.RunUntilShowing(content::Screens::START_PANEL_TAG));
    game.Run(1);  // the start screen wakes up
    ASSERT_TRUE(game.ClickIn(content::Screens::START_PANEL_TAG));

    auto* ui = e.FindSystem<engine::UiSystem>();
    auto* input = e.FindSystem<engine::Input>();
    ASSERT_NE(ui, nullptr);
    const engine::Vec2 screen = input->ScreenSize();
    std::vector<Press> presses;
    std::vector<Sample> samples;
    std::map<uint64_t, engine::Vec3> posts;
    bool wasHeld = false;
    for (int frame = 0; frame < 60 * 200; ++frame) {
        game.Run(1);
        if (game.Showing(content::Screens::FINISH_PANEL_TAG) ||
            game.Showing(content::Screens::LOSE_PANEL_TAG))
            break;
        engine::GameObject* player = e.FindWithTag(game::Constants::Tags::PLAYER);
        auto* hook = player ? player->GetComponent<game::Grappling>() : nullptr;
        const engine::Camera* cam = engine::Camera::Main(e);
        ASSERT_TRUE(hook && cam);
        const bool held = (hook->_clickListenerLeft && hook->_clickListenerLeft->isClicked) ||
                          (hook->_clickListenerRight && hook->_clickListenerRight->isClicked);
        const double now = e.GetTime().GameTime();
        // A press counts when it throws at a post: the target is in the aiming cone.
        if (held && !wasHeld && hook->grapPoint) {
            const engine::Vec3 at = hook->grapPoint->GetTransform().Position();
            const float angle =
                engine::AngleBetween(player->transform.Forward(), at - player->transform.Position());
            if (angle <= static_cast<float>(hook->_maxHookAngle)) presses.push_back({now, at});
        }
        wasHeld = held;

        Sample s{now, {}};
        const std::vector<Box> panels = Panels(ui->DrawList(), screen);
        for (engine::GameObject* o : e.FindAllWithTag(game::Constants::Tags::GRAP_POINT)) {
            posts[o->Id()] = o->transform.Position();
            s.hidden[o->Id()] = Hidden(*cam, o->transform.Position(), screen, panels);
        }
        samples.push_back(std::move(s));
    }
    ASSERT_TRUE(game.Showing(content::Screens::FINISH_PANEL_TAG))
        << "the driver did not finish level " << level << " (" << e.GetTime().GameTime() << " s)";
    EXPECT_GE(presses.size(), posts.size()) << "a corner taken without a press at its post";

    for (size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        uint64_t id = 0;
        for (const auto& [postId, at] : posts)
            if (glm::length(at - p.post) < 0.5f) id = postId;
        ASSERT_NE(id, 0u);
        for (const Sample& s : samples) {
            if (s.time < p.time - kLeadSeconds - 1e-6 || s.time > p.time) continue;
            const std::string& why = s.hidden.at(id);
            EXPECT_EQ(why, "") << "level " << level << ", press " << i + 1 << " at " << p.time
                               << " s: the post is " << why << ", " << p.time - s.time
                               << " s before the press";
            if (!why.empty()) break;
        }
    }
}

// The level is checked against the layout's posts: the scene must build those, where they
// stand and as big.
TEST(PostsOfTheScene, AreThePostsTheLevelWasCheckedWith) {
    content::LevelSet levels;
    std::string error;
    ASSERT_TRUE(content::LoadShippedLevels(levels, error)) << error;
    const content::TrackLayout layout = content::BuildTrackLayout(*levels.levels.at(0));
    GameHarness game({});
    ASSERT_TRUE(game.RunUntilShowing(content::Screens::START_PANEL_TAG));
    const auto built = game.Engine().FindAllWithTag(game::Constants::Tags::GRAP_POINT);
    ASSERT_EQ(built.size(), layout.posts.size());
    for (const content::TrackLayout::Post& post : layout.posts) {
        const auto at = std::find_if(built.begin(), built.end(), [&](engine::GameObject* o) {
            return glm::length(o->transform.Position() - post.position) < 1e-3f;
        });
        ASSERT_NE(at, built.end()) << "no post built for piece " << post.pieceIndex + 1;
        const auto* collider = (*at)->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->radius, post.radius);
        EXPECT_FLOAT_EQ(collider->center.y + collider->height * 0.5f, post.height + post.radius);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, PostInView, ::testing::ValuesIn(Tracks()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
