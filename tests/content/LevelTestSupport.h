/*
 * Loads or parses levels for the content tests and turns a refusal into a test failure that
 * carries the loader's message.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/level/TrackBuilder.h"

namespace tether::test {

inline std::string FixturePath(const std::string& name) {
    return std::string(TETHER_FIXTURES_DIR) + "/" + name;
}
inline std::string LevelPath(int n) {
    return std::string(TETHER_LEVELS_DIR) + "/level_" + std::to_string(n) + ".toml";
}

/// The level at `path`; a refused file fails the calling test with the loader's message.
inline content::LevelDesc MustLoad(const std::string& path) {
    auto result = content::LoadLevelFile(path);
    if (const auto* error = std::get_if<content::LoadError>(&result)) {
        ADD_FAILURE() << error->ToString();
        // ADD_FAILURE records the failure but does not stop the test, so the caller goes on with a
        // default LevelDesc and must check sizes before it indexes.
        return {};
    }
    return std::get<content::LevelDesc>(result);
}

inline content::LevelDesc MustParse(const std::string& text) {
    auto result = content::ParseLevel(text, "inline.toml");
    if (const auto* error = std::get_if<content::LoadError>(&result)) {
        ADD_FAILURE() << error->ToString();
        return {};
    }
    return std::get<content::LevelDesc>(result);
}

}  // namespace tether::test
