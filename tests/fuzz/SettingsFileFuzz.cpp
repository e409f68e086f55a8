// Any bytes found as the settings file: the store keeps exactly the valid lines, and its
// next write leaves a clean file that reads back the same, with no temporary beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tether::test {

namespace {

/// A folder of this process's own for the file, in memory where the system has one so
/// the flushes cost nothing; removed at exit.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tether-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) FailFuzzCheck("mkdtemp", __FILE__, __LINE__);
        _dir = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    std::string File() const { return _dir + "/settings"; }
    const std::string& Dir() const { return _dir; }

private:
    std::string _dir;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int FuzzSettingsFile(const uint8_t* data, size_t size) {
    static ScratchDir scratch;
    const std::string path = scratch.File();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto parsed =
        engine::SettingsStore::Parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);

    engine::SettingsStore store(path);
    for (const auto& [key, value] : parsed) FUZZ_CHECK(store.HasKey(key) && store.GetInt(key) == value);
    if (!parsed.count("FuzzProbe"))
        FUZZ_CHECK(!store.HasKey("FuzzProbe") && store.GetInt("FuzzProbe", -7) == -7);

    auto expected = parsed;
    const bool changes = !(expected.count("FuzzWritten") && expected["FuzzWritten"] == 12345);
    expected["FuzzWritten"] = 12345;
    store.SetInt("FuzzWritten", 12345);
    store.Flush();
    FUZZ_CHECK(store.WriteCount() == (changes ? 1 : 0));
    if (!changes) return 0;

    const std::string written = ReadAll(path);
    FUZZ_CHECK(written == engine::SettingsStore::Serialize(expected));
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
        FUZZ_CHECK(!engine::SettingsStore::IsTemporaryName(entry.path().filename().string(), "settings"));

    const engine::SettingsStore again(path);
    for (const auto& [key, value] : expected) FUZZ_CHECK(again.HasKey(key) && again.GetInt(key) == value);
    return 0;
}

}  // namespace tether::test
