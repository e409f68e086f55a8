// Every file of the fuzz seed corpus (and every input a fuzz run once found faulty and
// that was added there) goes through its target again; a broken promise aborts the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "content/level/LevelLoader.h"
#include "tests/fuzz/FuzzTargets.h"

using namespace tether::test;

namespace {

struct Target {
    const char* name;  ///< the folder of its corpus
    int (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"level_loader", FuzzLevelLoader},
    {"level_scene", FuzzLevelScene},
    {"settings_parse", FuzzSettingsParse},
    {"settings_file", FuzzSettingsFile},
};

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryCorpusFileKeepsTheTargetsPromises) {
    const std::filesystem::path dir = std::filesystem::path(TETHER_FUZZ_CORPUS_DIR) / GetParam().name;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 3u) << "the seed corpus of " << GetParam().name << " went missing";

    // The empty input is always worth a try, corpus or not.
    EXPECT_EQ(GetParam().run(nullptr, 0), 0);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << file;
    }
}

// The level seeds say by their names what the loader must make of them.
TEST(CorpusReplay, LevelSeedsNamedValidLoadAndTheOthersAreRefused) {
    const std::filesystem::path dir = std::filesystem::path(TETHER_FUZZ_CORPUS_DIR) / "level_loader";
    int valid = 0, broken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool shouldLoad = name.rfind("valid_", 0) == 0;
        (shouldLoad ? valid : broken)++;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto result = content::ParseLevel(text, name);
        if (const auto* error = std::get_if<content::LoadError>(&result))
            EXPECT_FALSE(shouldLoad) << error->ToString();
        else
            EXPECT_TRUE(shouldLoad) << name << " loaded";
    }
    EXPECT_GT(valid, 0);
    EXPECT_GT(broken, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
