/*
 * Copies single files between the page's in-memory file system and the browser's local storage,
 * one key per path. The two EM_JS functions run as JavaScript and turn exceptions into plain
 * results, so the C++ side tests a null pointer or a 0. Restore has to run before the file is
 * first read, Save after it has been written.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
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

}  // namespace

bool WebStorage::Restore(const std::string& path) {
    if (path.empty()) return false;
    char* text = tether_storage_get(KeyFor(path).c_str());
    if (!text) return false;
    MakeParents(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The JavaScript side allocated the text with _malloc, so it belongs to this function and goes
    // back through free.
    std::free(text);
    return static_cast<bool>(out);
}

bool WebStorage::Save(const std::string& path) {
    static bool warned = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // The contents cross over as a null-terminated UTF-8 string, which suits text files.
    if (tether_storage_set(KeyFor(path).c_str(), text.str().c_str())) return true;
    if (!warned)
        LogWarning(
            "storage: the browser keeps no local storage for this page; settings last until it closes");
    warned = true;
    return false;
}

}  // namespace engine
