#pragma once
/// The include rules of the tree, checked over the source files themselves:
/// - layers: app → content → game → engine, a file includes only from its own layer or
///   below (tests/, bench/ and web/ sit above everything);
/// - a header under `X/internal/` is included only by files under `X/`;
/// - a backend folder (engine/audio/openal, engine/render/gles, engine/platform/sdl,
///   engine/platform/web) is included only from itself, engine/runtime, tests/, bench/, web/;
/// - no SDL, GL, AL, Bullet or emscripten header above engine/;
/// - no two subsystems of game/ include each other, unless an include of the pair says
///   why in the comment right above it, which starts "// Both ways:".
#include <filesystem>
#include <string>
#include <vector>

namespace layout {

struct Finding {
    std::string file;  ///< relative to the checked root, '/' separated
    int line = 0;      ///< 1-based
    std::string rule;  ///< "layer", "internal", "backend", "library" or "two-way"
    std::string detail;
};

/// Every broken rule in the tree under `root`: the folders app, content, game, engine,
/// tests, bench and web, skipping folders named "fixtures" (trees made to break rules).
/// Sorted by file, then line.
std::vector<Finding> CheckTree(const std::filesystem::path& root);

/// "file:line: rule: detail", the form compilers use, so editors jump to the line.
std::string Format(const Finding& f);

}  // namespace layout
