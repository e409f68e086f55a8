/*
 * Prints messages to stderr through one shared helper that takes the level.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
void Emit(const char* level, std::string_view m) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", level, static_cast<int>(m.size()), m.data());
}
}  // namespace

void LogWarning(std::string_view message) {
    Emit("warning", message);
}
void LogInfo(std::string_view message) {
    Emit("info", message);
}
void LogError(std::string_view message) {
    Emit("error", message);
}

}  // namespace engine
