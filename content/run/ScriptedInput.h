#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace content {

/// One scripted press or release of a touch zone, FRAME counted from the frame in which
/// the start button was pressed.
struct ScriptedPress {
    long long frame = 0;
    bool press = true;   ///< press, else release
    bool right = false;  ///< right zone, else left
};

/// Largest scripted-input file read: about a million presses and releases.
inline constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

/// Parses lines "FRAME press|release left|right" (blank lines and lines starting with '#'
/// are skipped). On a bad line returns false with "file:line: message" in `error`.
bool ParseScriptedInput(const std::string& text, const std::string& fileName, std::vector<ScriptedPress>& out,
                        std::string& error);

}  // namespace content
