#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace content {

/// One scripted press or release of a touch zone, or one key tapped (pressed and let go in
/// one frame), FRAME counted from the frame in which the start button was pressed. A key
/// may come before it (a negative FRAME): the start press then waits for it.
struct ScriptedPress {
    long long frame = 0;
    bool press = true;                    ///< press, else release
    bool right = false;                   ///< right zone, else left
    std::optional<engine::InputKey> key;  ///< a key tap instead of a zone
};

/// Largest scripted-input file read: about a million presses and releases.
inline constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

/// Parses lines "FRAME press|release left|right" and "FRAME key NAME", NAME one of pause,
/// confirm, restart, up, down, left, right, garage, daily, back (blank lines and lines
/// starting with '#' are skipped). On a bad line returns false with "file:line: message"
/// in `error`.
bool ParseScriptedInput(const std::string& text, const std::string& fileName, std::vector<ScriptedPress>& out,
                        std::string& error);

}  // namespace content
