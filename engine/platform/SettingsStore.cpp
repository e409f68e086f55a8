/*
 * Keeps integer settings in memory and saves them as lines of text. The constructor parses the
 * file into the stored values, and reads look at the overrides first. A changed value sets the
 * dirty flag, and Flush does nothing without it. Saving serializes the whole map and replaces the
 * file through a temporary one. Overrides live in a map of their own, which Flush does not read,
 * so they stay out of the file.
 */
#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The allowed characters exclude '=' and line breaks, so a saved key cannot split its line or
// shift the separator when Parse reads it back.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The number must fill the whole text: "-5" passes, while "12x", "+5", " 5" and values beyond 32
// bits are refused.
bool ParseInt32(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". The leading slash gives an empty
// prefix, which is skipped. The results of mkdir are ignored because existing levels fail too; a
// directory that is still absent shows up when the file is opened.
void MakeDirs(const std::string& dir) {
    std::string cur;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!cur.empty()) ::mkdir(cur.c_str(), 0755);
        }
        if (i < dir.size()) cur += dir[i];
    }
}

}  // namespace

std::map<std::string, int32_t> SettingsStore::Parse(std::string_view text, int* badLines) {
    std::map<std::string, int32_t> out;
    int bad = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Accepts files with Windows line ends, whose '\r' would otherwise make the number
        // invalid.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // At the last line this moves pos past the text's size, which ends the loop.
        pos = end + 1;
        if (line.empty()) continue;
        size_t eq = line.find('=');
        int32_t value = 0;
        if (eq == std::string_view::npos || !ValidKey(line.substr(0, eq)) || !ParseInt32(line.substr(eq + 1), value)) {
            ++bad;
            continue;
        }
        // When a key appears twice, the later line wins.
        out[std::string(line.substr(0, eq))] = value;
    }
    if (badLines) *badLines = bad;
    return out;
}

std::string SettingsStore::Serialize(const std::map<std::string, int32_t>& values) {
    std::string s;
    for (auto& [k, v] : values) s += k + "=" + std::to_string(v) + "\n";
    return s;
}

bool SettingsStore::WriteAtomically(const std::string& path, const std::string& text, bool rename) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) MakeDirs(path.substr(0, slash));
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // One write may take only part of the text, so the loop goes on from where it stopped, and a
    // call interrupted by a signal is tried again.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when fsync
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) return false;
    if (!rename) return true;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)) {
    if (_path.empty()) return;
    std::ifstream in(_path, std::ios::binary);
    if (!in) return;  // no save yet: the defaults apply
    std::stringstream ss;
    ss << in.rdbuf();
    int bad = 0;
    // Filling _values directly leaves the store clean, so loading alone causes no write.
    for (auto& [k, v] : Parse(ss.str(), &bad)) _values[k] = v;
    if (bad > 0)
        LogWarning("settings: " + _path + ": dropped " + std::to_string(bad) + " unreadable line(s)");
}

SettingsStore::~SettingsStore() { Flush(); }

bool SettingsStore::HasKey(std::string_view key) const {
    return _overrides.find(key) != _overrides.end() || _values.find(key) != _values.end();
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    if (auto o = _overrides.find(key); o != _overrides.end()) return o->second;
    auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        LogWarning("settings: refused key '" + std::string(key) + "'");
        return;
    }
    // The override goes before the equality check. With 3 stored and 7 overriding, setting 3 makes
    // 3 visible again without a file write.
    if (auto o = _overrides.find(key); o != _overrides.end()) _overrides.erase(o);
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _values[std::string(key)] = value;
    _dirty = true;
}

void SettingsStore::SetOverride(std::string_view key, int value) {
    if (ValidKey(key)) _overrides[std::string(key)] = value;
}

void SettingsStore::Flush() {
    if (!_dirty) return;
    _dirty = false;
    if (_path.empty()) return;
    // Serialize takes a map with the default comparator, while _values uses std::less<> for
    // string_view lookups, so the entries are copied across.
    std::map<std::string, int32_t> plain(_values.begin(), _values.end());
    if (WriteAtomically(_path, Serialize(plain)))
        ++_writes;
    else
        LogWarning("settings: could not write " + _path + ": " + std::strerror(errno));
}

std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks.
    if (xdg && *xdg == '/') return std::string(xdg) + "/tether/settings";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tether/settings";
}

std::string SettingsStore::PathInDir(const std::string& dir) {
    if (dir.empty()) return "settings";
    return dir.back() == '/' ? dir + "settings" : dir + "/settings";
}

}  // namespace engine
