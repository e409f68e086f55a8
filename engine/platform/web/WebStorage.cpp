#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

// Local storage throws where the browser keeps it from the page (storage turned off,
// a sandboxed frame): each call answers "nothing there" or "refused" instead.
// clang-format off
EM_JS(char*, tether_storage_get, (const char* key), {
    var value = null;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

EM_JS(int, tether_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

// clang-format on

namespace engine {

namespace {

void MakeParents(const std::string& path) {
    // Starts at 1 so a leading slash makes no empty name. For /save/game/a.txt this creates /save,
    // then /save/game; a folder that already exists makes mkdir fail, which is ignored.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
}

/// The kept copy of a key as it stands now; nothing when there is none.
std::optional<std::string> Stored(const std::string& key) {
    char* text = tether_storage_get(key.c_str());
    if (!text) return std::nullopt;
    std::string s(text);
    std::free(text);
    return s;
}

/// What this page last read from or wrote to each key: another tab of the same site shares
/// the storage, and a copy that changed since was written by it.
std::map<std::string, std::optional<std::string>>& Known() {
    static std::map<std::string, std::optional<std::string>> known;
    return known;
}

}  // namespace

bool WebStorage::Restore(const std::string& path) {
    if (path.empty()) return false;
    const std::optional<std::string> text = Stored(KeyFor(path));
    Known()[KeyFor(path)] = text;
    if (!text) return false;
    MakeParents(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *text;
    return static_cast<bool>(out);
}

bool WebStorage::Save(const std::string& path) {
    static bool warned = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string key = KeyFor(path);
    // Another tab saved since this one read the copy: its progress is newer than what this
    // tab started from, so this tab keeps its own in memory and leaves the copy alone.
    static bool yielded = false;
    auto known = Known().find(key);
    if (known != Known().end() && Stored(key) != known->second) {
        if (!yielded)
            LogWarning(
                "storage: another tab has saved progress since this one started; progress made in this tab "
                "will not be saved (reload it to play on from there)");
        yielded = true;
        return false;
    }
    if (tether_storage_set(key.c_str(), text.str().c_str())) {
        Known()[key] = text.str();
        return true;
    }
    if (!warned)
        LogWarning(
            "storage: the browser keeps no local storage for this page; settings last until it closes");
    warned = true;
    return false;
}

}  // namespace engine
