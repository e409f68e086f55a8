#pragma once
// The fuzz targets: each takes any bytes and must neither crash, nor leak, nor break the
// promise its code makes about them. libFuzzer drives them in the fuzz build (one program
// per target); the normal build replays the seed corpus through them as a test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

/// content::ParseLevel on the bytes as a level file; a level it accepts is laid out too.
int LevelLoader(const uint8_t* data, size_t size);
/// A level ParseLevel accepts, built as a scene on a headless engine.
int LevelScene(const uint8_t* data, size_t size);
/// engine::SettingsStore::Parse on the bytes, and a round trip through Serialize.
int SettingsParse(const uint8_t* data, size_t size);
/// A SettingsStore reading the bytes as its file, then writing it back.
int SettingsFile(const uint8_t* data, size_t size);

/// A broken promise: abort, so the fuzzer keeps the input and a replay fails.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? static_cast<void>(0) : ::fuzz::Fail(#cond, __FILE__, __LINE__))
