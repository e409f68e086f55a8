/*
 * Scans raw level text byte by byte ahead of the TOML parser. One pass copies the text with unsafe
 * characters swapped out; the other is a small state machine that tells strings and comments from
 * structure and stops at the first spot past the limit. They share only the test for UTF-8
 * continuation bytes and keep nothing between calls.
 */
#include "content/level/TomlGuard.h"

namespace content {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

/// The length of the UTF-8 sequence at `i` when it is well formed and its character lies
/// in U+00A0..U+FEFF; 0 otherwise.
size_t UnsafeSequenceAt(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < s.size() &&
        IsContinuation(static_cast<unsigned char>(s[i + 1]))) {
        const unsigned cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        // C2 A0 decodes to 0xA0 and gives 2; C2 85 decodes to 0x85, below the range, and gives 0.
        return cp >= 0xA0 ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < s.size() &&
        IsContinuation(static_cast<unsigned char>(s[i + 1])) &&
        IsContinuation(static_cast<unsigned char>(s[i + 2]))) {
        const unsigned cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        // Below 0x800 is an overlong form, and D800..DFFF are surrogates: malformed both.
        return cp >= 0x800 && cp <= 0xFEFF && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 0;
    }
    // ASCII, four-byte leads and stray bytes end here, so the caller copies them unchanged, byte
    // by byte.
    return 0;
}

}  // namespace

std::string ReplaceUnsafeCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = UnsafeSequenceAt(text, i)) {
            // U+FFFD takes three bytes, so a two-byte character makes the output longer: byte
            // offsets shift, character columns do not.
            out += "\xEF\xBF\xBD";
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::optional<LoadError::Issue> FindDeepNesting(std::string_view text, int maxDepth) {
    enum class In { Value, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    In in = In::Value;
    // A key without dots is already one part; `column` starts at 0 because it is raised before
    // each character is examined.
    int depth = 0, parts = 1, line = 1, column = 0;
    auto at = [&](std::string message) { return LoadError::Issue{line, column, std::move(message)}; };
    const std::string limit = std::to_string(maxDepth);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsContinuation(static_cast<unsigned char>(c))) ++column;
        if (c == '\n') {
            ++line;
            column = 0;
            parts = 1;
            // A newline ends even an unclosed one-line string. Multi-line strings carry on, and
            // `depth` is kept because arrays may span lines.
            if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Value;
            continue;
        }
        const bool triple = text.substr(i, 3) == (c == '"' ? "\"\"\"" : "'''");
        switch (in) {
            case In::Comment:
                continue;
            case In::Basic:
                // Skipping the escaped character keeps \" from closing the string; an escaped
                // newline is left for the line count above.
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                    ++i, ++column;
                else if (c == '"')
                    in = In::Value;
                continue;
            case In::Literal:
                if (c == '\'') in = In::Value;
                continue;
            case In::MultiBasic:
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                    ++i, ++column;
                else if (c == '"' && triple)
                    in = In::Value, i += 2, column += 2;
                continue;
            case In::MultiLiteral:
                if (c == '\'' && triple) in = In::Value, i += 2, column += 2;
                continue;
            case In::Value:
                break;
        }
        switch (c) {
            case '#':
                in = In::Comment;
                break;
            case '"':
            case '\'':
                if (triple) {
                    in = c == '"' ? In::MultiBasic : In::MultiLiteral;
                    i += 2;
                    column += 2;
                } else {
                    in = c == '"' ? In::Basic : In::Literal;
                }
                break;
            case '.':
                // With a limit of 16, the sixteenth dot makes 17 parts and is reported at that
                // dot.
                if (++parts > maxDepth)
                    return at("a key or table name of more than " + limit + " dotted parts");
                break;
            case '[':
            case '{':
                parts = 1;
                // [[a]] counts as 2 deep.
                if (++depth > maxDepth) return at("tables and arrays nested more than " + limit + " deep");
                break;
            case ']':
            case '}':
                parts = 1;
                // Held at 0, since a negative depth from stray closers would let later nesting
                // pass the limit unnoticed.
                depth = depth > 0 ? depth - 1 : 0;
                break;
            case '=':
            case ',':
                parts = 1;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace content
