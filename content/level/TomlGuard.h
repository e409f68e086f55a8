#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "content/level/LoadError.h"

namespace content {

/// The first place where a level file's TOML nests deeper than `maxDepth` (tables and
/// arrays inside each other) or names a key or table in more than `maxDepth` dotted parts.
/// toml++ 3.3 limits only the nesting of values; a table header or dotted key of a hundred
/// thousand parts makes its parser recurse once a part and overflow the stack. Strings and
/// comments are skipped as TOML reads them; the column counts characters, like toml++'s.
std::optional<LoadError::Issue> FindDeepNesting(std::string_view text, int maxDepth);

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
