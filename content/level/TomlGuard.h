#pragma once
#include <string>
#include <string_view>

namespace content {

/// The text of a level file as the TOML parser may safely read it: every character from
/// U+00A0 to U+FEFF is replaced by U+FFFD, one character for one, so the lines and columns
/// of every message stay where they were. Malformed UTF-8 is left for the parser to refuse.
///
/// toml++ 3.3 asks whether a character is whitespace wherever it skips whitespace or looks
/// for the end of a value, and for most characters of that range the question runs into
/// code the library marks unreachable: undefined behaviour, where a message was due. Such
/// characters are allowed only in comments and strings, and every string of a level file
/// is one of a few ASCII words or keys, so no file that loads reads differently.
std::string ReplaceUnsafeCharacters(std::string_view text);

}  // namespace content
