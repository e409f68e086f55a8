#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layout/IncludeRules.h"

namespace {

struct Expected {
    const char* file;
    int line;
    const char* rule;
};

// Every fault planted in fixtures/tree, and nothing else: the good includes beside them
// (own layer or below, an internal header from its own library, a backend from itself,
// engine/runtime, tests and web, a pair of subsystems that says why) must pass.
const Expected kPlanted[] = {
    {"content/scene/Scene.cpp", 1, "layer"},    // content includes app
    {"content/scene/Scene.cpp", 2, "backend"},  // content includes engine/audio/openal
    {"engine/core/Up.h", 3, "layer"},           // engine includes game
    {"engine/render/Draw.cpp", 1, "internal"},  // physics' internal header, by a relative path
    {"engine/render/Draw.cpp", 3, "backend"},   // engine/render includes engine/platform/sdl
    {"game/car/Car.cpp", 3, "library"},         // an SDL header in game/
    {"game/car/Car.cpp", 5, "two-way"},         // car -> hook ...
    {"game/hook/Hook.cpp", 3, "two-way"},       // ... and hook -> car
    {"tests/car/CarTest.cpp", 3, "internal"},   // tests see public headers only
};

TEST(IncludeRules, FindsEveryPlantedFaultAndNothingElse) {
    const std::vector<layout::Finding> found = layout::CheckTree(TETHER_LAYOUT_FIXTURES "/tree");
    std::vector<std::string> got, want;
    for (const layout::Finding& f : found)
        got.push_back(f.file + ":" + std::to_string(f.line) + " " + f.rule);
    for (const Expected& e : kPlanted)
        want.push_back(std::string(e.file) + ":" + std::to_string(e.line) + " " + e.rule);
    EXPECT_EQ(got, want);
}

TEST(IncludeRules, AFindingNamesTheFileTheLineAndTheRule) {
    const std::vector<layout::Finding> found = layout::CheckTree(TETHER_LAYOUT_FIXTURES "/tree");
    ASSERT_FALSE(found.empty());
    for (const layout::Finding& f : found) {
        const std::string text = layout::Format(f);
        EXPECT_EQ(text.rfind(f.file + ":" + std::to_string(f.line) + ": " + f.rule + ": ", 0), 0u) << text;
        EXPECT_FALSE(f.detail.empty()) << text;
    }
    // A two-way finding points at the include that closes the pair.
    for (const layout::Finding& f : found) {
        if (f.file == "game/car/Car.cpp" && f.rule == "two-way") {
            EXPECT_NE(f.detail.find("game/hook/Hook.cpp:3"), std::string::npos) << f.detail;
        }
    }
}

TEST(IncludeRules, AnEmptyTreeBreaksNothing) {
    EXPECT_TRUE(layout::CheckTree(TETHER_LAYOUT_FIXTURES "/no-such-tree").empty());
}

}  // namespace
