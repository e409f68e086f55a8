#pragma once
#include <string>

namespace tether::test {

/// A level file of the content tests' fixtures, by name without ".toml".
inline std::string FixtureLevelPath(const std::string& name) {
    return std::string(TETHER_FIXTURES_DIR) + "/" + name + ".toml";
}

/// A level file of these tests' own (tests/e2e/levels), by name without ".toml".
inline std::string E2eLevelPath(const std::string& name) {
    return std::string(TETHER_E2E_LEVELS_DIR) + "/" + name + ".toml";
}

}  // namespace tether::test
