#include "app/OptionChecks.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/platform/RegularFile.h"

namespace app {

namespace {

std::string NumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string OptionChecks::NotAnOption(const std::string& value) {
    if (value.empty()) return "the value is empty";
    if (value[0] == '-') return "'" + value + "' looks like an option; is the value missing?";
    return "";
}

std::string OptionChecks::WholeNumber(const std::string& value, uint64_t min, uint64_t max) {
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (value.size() > 1 && value[0] == '-' && (value[1] < '0' || value[1] > '9')) return NotAnOption(value);
    bool digits = !value.empty();
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    uint64_t v = 0;
    if (digits) {
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        digits = r.ec == std::errc() && r.ptr == value.data() + value.size();
    }
    if (!digits || v < min || v > max) return "'" + value + "' is not " + range + " (plain decimal digits)";
    return "";
}

std::string OptionChecks::DecimalNumber(const std::string& value, double min, double max) {
    const std::string range = "a number from " + NumberText(min) + " to " + NumberText(max);
    bool good = !value.empty() && value.front() != '.' && value.back() != '.';
    int points = 0;
    for (char c : value) {
        if (c == '.') ++points;
        good = good && ((c >= '0' && c <= '9') || c == '.');
    }
    good = good && points <= 1;
    // Only digits and one point are left, which strtod reads whole in any locale that the
    // program runs in (it never sets one).
    const double v = good ? std::strtod(value.c_str(), nullptr) : 0.0;
    if (!good || v < min || v > max) return "'" + value + "' is not " + range + " (plain decimal digits)";
    return "";
}

std::string OptionChecks::InputFile(const std::string& path, size_t maxBytes) {
    if (std::string bad = NotAnOption(path); !bad.empty()) return bad;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + ": a folder, not a file";
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file (pipes and devices are not read)";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return path + ": larger than " + engine::RegularFile::SizeInWords(maxBytes);
    return "";
}

std::string OptionChecks::OutputFile(const std::string& path) {
    if (std::string bad = NotAnOption(path); !bad.empty()) return bad;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? path + ": a folder, not a file" : "";
    const std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0) return path + ": no folder " + folder;
    if (!S_ISDIR(st.st_mode)) return path + ": " + folder + " is not a folder";
    return "";
}

std::string OptionChecks::Folder(const std::string& path) {
    if (std::string bad = NotAnOption(path); !bad.empty()) return bad;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return path + ": not a folder";
    return "";
}

namespace {

CLI::Validator Wrap(std::function<std::string(const std::string&)> check, std::string description) {
    return CLI::Validator([check = std::move(check)](std::string& value) { return check(value); },
                          std::move(description));
}

}  // namespace

CLI::Validator OptionChecks::Whole(uint64_t min, uint64_t max) {
    return Wrap([min, max](const std::string& v) { return WholeNumber(v, min, max); },
                std::to_string(min) + "-" + std::to_string(max));
}

CLI::Validator OptionChecks::Decimal(double min, double max) {
    return Wrap([min, max](const std::string& v) { return DecimalNumber(v, min, max); },
                NumberText(min) + "-" + NumberText(max));
}

CLI::Validator OptionChecks::Input(size_t maxBytes) {
    return Wrap([maxBytes](const std::string& v) { return InputFile(v, maxBytes); },
                "FILE (at most " + engine::RegularFile::SizeInWords(maxBytes) + ")");
}

CLI::Validator OptionChecks::Output() {
    return Wrap(OutputFile, "FILE");
}

CLI::Validator OptionChecks::Dir() {
    return Wrap(Folder, "DIR");
}

}  // namespace app
