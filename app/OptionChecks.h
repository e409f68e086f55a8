#pragma once
#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

/// The rules every option of the command line keeps, as CLI11 validators (`->check(...)`)
/// and as plain functions that give "" for a good value or what is wrong with it, in words.
///
/// - a value never looks like an option ("--trace --headless" is a missing value, not a
///   trace named "--headless");
/// - numbers are plain decimal digits within their range (no sign, space, hex or exponent);
/// - a file to read is a regular file under its size cap (no pipes, devices or folders);
/// - a file to write lies in a folder that exists and is not a folder itself.
class OptionChecks {
public:
    static std::string NotAnOption(const std::string& value);
    /// A whole number written as plain decimal digits, from `min` to `max`.
    static std::string WholeNumber(const std::string& value, uint64_t min, uint64_t max);
    /// A number of plain decimal digits with at most one decimal point, from `min` to `max`.
    static std::string DecimalNumber(const std::string& value, double min, double max);
    static std::string InputFile(const std::string& path, size_t maxBytes);
    static std::string OutputFile(const std::string& path);
    static std::string Folder(const std::string& path);

    static CLI::Validator Whole(uint64_t min, uint64_t max);
    static CLI::Validator Decimal(double min, double max);
    static CLI::Validator Input(size_t maxBytes);
    static CLI::Validator Output();
    static CLI::Validator Dir();
};

}  // namespace app
