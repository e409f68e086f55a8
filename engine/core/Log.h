#pragma once
#include <string_view>

namespace engine {

/// One line to standard error, prefixed with the level.
void LogWarning(std::string_view message);
void LogInfo(std::string_view message);
void LogError(std::string_view message);

}  // namespace engine
