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
    return 0;
}

}  // namespace

std::string ReplaceUnsafeCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = UnsafeSequenceAt(text, i)) {
            out += "\xEF\xBF\xBD";
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace content
