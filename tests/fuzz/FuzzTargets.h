#pragma once
// The fuzz targets: each takes any bytes and must neither crash, nor leak, nor break the
// promise its code makes about them. libFuzzer drives them in the fuzz build (one program
// per target); the normal build replays the seed corpus through them as a test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tether::test {

/// content::ParseLevel on the bytes as a level file; a level it accepts is laid out too.
int FuzzLevelLoader(const uint8_t* data, size_t size);
/// A level ParseLevel accepts, built as a scene on a headless engine.
int FuzzLevelScene(const uint8_t* data, size_t size);
/// engine::SettingsStore::Parse on the bytes, and a round trip through Serialize.
int FuzzSettingsParse(const uint8_t* data, size_t size);
/// A SettingsStore reading the bytes as its file, then writing it back.
int FuzzSettingsFile(const uint8_t* data, size_t size);

/// A broken promise: abort, so the fuzzer keeps the input and a replay fails.
[[noreturn]] inline void FailFuzzCheck(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace tether::test

#define FUZZ_CHECK(cond) \
    ((cond) ? static_cast<void>(0) : ::tether::test::FailFuzzCheck(#cond, __FILE__, __LINE__))
