#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tether::test {

/// A JSON value as the flight recorder writes it: enough of JSON to read a trace line
/// back and check its shape (objects keep their keys in written order).
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;                                        ///< strings
    std::vector<JsonValue> items;                            ///< arrays
    std::vector<std::pair<std::string, JsonValue>> members;  ///< objects, in written order

    /// The whole of `source` as one value; nothing on a syntax error (`error` says where).
    static std::optional<JsonValue> Parse(std::string_view source, std::string* error = nullptr);

    /// The member `key` of an object, or null when absent (or not an object).
    const JsonValue* Find(std::string_view key) const;
    /// The member `key`, or a null value when absent, so lookups chain.
    const JsonValue& operator[](std::string_view key) const;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }
};

}  // namespace tether::test
