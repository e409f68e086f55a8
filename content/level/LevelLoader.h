#pragma once
#include <filesystem>
#include <string_view>
#include <variant>

#include "content/level/LevelDesc.h"
#include "content/level/LoadError.h"

namespace content {

/// Reads a level from the text of its file (the TOML format of content/levels/README.md).
/// `fileName` only labels the messages. Either the whole level comes back, checked (every
/// rule of CheckLevel holds, so BuildTrackLayout gives a playable track), or the reasons it
/// was refused, each as file:line:column. Never throws; any text is safe to hand in.
std::variant<LevelDesc, LoadError> ParseLevel(std::string_view text, std::string_view fileName);

/// ParseLevel on the contents of a file; a file that cannot be read is refused too.
std::variant<LevelDesc, LoadError> LoadLevelFile(const std::filesystem::path& path);

}  // namespace content
