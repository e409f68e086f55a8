/*
 * Parses JSON text into a tree of values by recursive descent. One reader walks a single offset
 * through the text; Value picks a method by the first character, and arrays and objects call Value
 * again for their contents. A method that fails returns false, and the failure runs straight up to
 * Parse, which turns it into nullopt and a message. Find and operator[] then look members up in
 * the finished tree.
 */
#include "tests/e2e/JsonValue.h"

#include <cctype>
#include <cstdlib>

namespace tether::test {

namespace {

class Reader {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit Reader(std::string_view s) : _s(s) {}

    // The depth limit bounds the recursion, and with it the stack: the outermost value is depth 0,
    // and one at depth 65 is refused.
    bool Value(JsonValue& out, int depth = 0) {
        if (depth > 64) return Fail("nested too deep");
        Skip();
        if (_i >= _s.size()) return Fail("value expected");
        char c = _s[_i];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        }
        if (Word("true")) return Set(out, JsonValue::Kind::Bool, true);
        if (Word("false")) return Set(out, JsonValue::Kind::Bool, false);
        if (Word("null")) return Set(out, JsonValue::Kind::Null, false);
        return Number(out);
    }

    bool AtEnd() {
        Skip();
        return _i == _s.size();
    }
    std::string Error() const { return _error + " at offset " + std::to_string(_at); }

private:
    // Keeps the first message and its offset. Returning false lets callers write return Eat(']')
    // || Fail(...).
    bool Fail(const char* what) {
        if (_error.empty()) {
            _error = what;
            _at = _i;
        }
        return false;
    }
    void Skip() {
        while (_i < _s.size() && std::isspace(static_cast<unsigned char>(_s[_i]))) ++_i;
    }
    bool Eat(char c) {
        Skip();
        if (_i < _s.size() && _s[_i] == c) {
            ++_i;
            return true;
        }
        return false;
    }
    // Matches a prefix alone: 'trueish' gives true and leaves 'ish', which the caller's check for
    // a comma, bracket or end then refuses.
    bool Word(std::string_view w) {
        if (_s.substr(_i, w.size()) != w) return false;
        _i += w.size();
        return true;
    }
    static bool Set(JsonValue& out, JsonValue::Kind kind, bool b) {
        out.kind = kind;
        out.boolean = b;
        return true;
    }
    // Called with the offset on the opening quote; appends to out and leaves the offset behind the
    // closing quote.
    bool String(std::string& out) {
        ++_i;  // the opening quote
        while (_i < _s.size() && _s[_i] != '"') {
            char c = _s[_i++];
            if (c == '\\') {
                if (_i >= _s.size()) break;
                char e = _s[_i++];
                switch (e) {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'u':
                        if (_i + 4 > _s.size()) return Fail("short \\u escape");
                        out += static_cast<char>(
                            std::strtol(std::string(_s.substr(_i, 4)).c_str(), nullptr, 16));
                        _i += 4;
                        break;
                    default:
                        out += e;
                }
            } else {
                out += c;
            }
        }
        if (_i >= _s.size()) return Fail("unterminated string");
        ++_i;
        return true;
    }
    bool Number(JsonValue& out) {
        size_t start = _i;
        if (_i < _s.size() && (_s[_i] == '-' || _s[_i] == '+')) ++_i;
        // Gathers loosely and leaves the judging to strtod, which must use up the whole text:
        // '1-2' stops after '1' and fails. The last character must be a digit, so '1.' fails
        // although strtod takes it.
        while (_i < _s.size() && (std::isdigit(static_cast<unsigned char>(_s[_i])) || _s[_i] == '.' ||
                                  _s[_i] == 'e' || _s[_i] == 'E' || _s[_i] == '-' || _s[_i] == '+'))
            ++_i;
        std::string digits(_s.substr(start, _i - start));
        char* end = nullptr;
        out.number = std::strtod(digits.c_str(), &end);
        if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.back())) ||
            end != digits.c_str() + digits.size()) {
            // Back to the start, so the error's offset names the number's first character.
            _i = start;
            return Fail("value expected");
        }
        out.kind = JsonValue::Kind::Number;
        return true;
    }
    bool Array(JsonValue& out, int depth) {
        ++_i;
        out.kind = JsonValue::Kind::Array;
        if (Eat(']')) return true;
        do {
            // The slot is added first and filled in place. After a comma a value must follow, so
            // '[1,]' fails at the bracket.
            out.items.emplace_back();
            if (!Value(out.items.back(), depth + 1)) return false;
        } while (Eat(','));
        return Eat(']') || Fail("',' or ']' expected");
    }
    bool Object(JsonValue& out, int depth) {
        ++_i;
        out.kind = JsonValue::Kind::Object;
        if (Eat('}')) return true;
        do {
            Skip();
            if (_i >= _s.size() || _s[_i] != '"') return Fail("key expected");
            std::string key;
            if (!String(key)) return false;
            if (!Eat(':')) return Fail("':' expected");
            // Members keep their order and repeated keys are all kept; Find returns the first, so
            // {"a":1,"a":2} gives 1 for a.
            out.members.emplace_back(std::move(key), JsonValue{});
            if (!Value(out.members.back().second, depth + 1)) return false;
        } while (Eat(','));
        return Eat('}') || Fail("',' or '}' expected");
    }

    std::string_view _s;
    size_t _i = 0;
    std::string _error;
    size_t _at = 0;
};

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view source, std::string* error) {
    Reader r(source);
    JsonValue v;
    bool ok = r.Value(v);
    if (ok && !r.AtEnd()) {
        if (error) *error = "text after the value";
        return std::nullopt;
    }
    if (!ok) {
        if (error) *error = r.Error();
        return std::nullopt;
    }
    return v;
}

// The pointer leads into members, so it holds only while this value lives and its members are not
// changed.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // One shared default value stands in for a missing key, so lookups can be chained, as in
    // v["a"]["b"], without a null check.
    static const JsonValue kNull;
    const JsonValue* v = Find(key);
    return v ? *v : kNull;
}

}  // namespace tether::test
