// Any text read as a settings file: every line is kept or counted as bad, and what is
// kept writes out and reads back to the same values with no bad line.
#include <algorithm>
#include <string_view>

#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tether::test {

int FuzzSettingsParse(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int bad = -1;
    const auto values = engine::SettingsStore::Parse(text, &bad);
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(bad >= 0);
    FUZZ_CHECK(values.size() + static_cast<size_t>(bad) <= lines);
    FUZZ_CHECK(engine::SettingsStore::Parse(text, nullptr) == values);

    const std::string written = engine::SettingsStore::Serialize(values);
    int badAgain = -1;
    FUZZ_CHECK(engine::SettingsStore::Parse(written, &badAgain) == values);
    FUZZ_CHECK(badAgain == 0);
    FUZZ_CHECK(engine::SettingsStore::Serialize(engine::SettingsStore::Parse(written, nullptr)) == written);
    return 0;
}

}  // namespace tether::test
