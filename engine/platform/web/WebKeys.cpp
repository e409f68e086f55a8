/*
 * Turns a browser key code into an engine key by scanning a small constant table, where several
 * codes may share one key.
 */
#include "engine/platform/web/WebKeys.h"

#include <string_view>

namespace engine {

bool WebKeys::KeyFor(const char* code, InputKey& key) {
    // A string_view cannot be built from null, so this test must precede the comparisons below.
    if (!code) return false;
    struct Entry {
        std::string_view code;
        InputKey key;
    };
    static constexpr Entry kKeys[] = {
        {"ArrowLeft", InputKey::Left}, {"KeyA", InputKey::Left},      {"ArrowRight", InputKey::Right},
        {"KeyD", InputKey::Right},     {"Escape", InputKey::Back},    {"F11", InputKey::Fullscreen},
        {"KeyP", InputKey::Pause},     {"Enter", InputKey::Confirm},  {"NumpadEnter", InputKey::Confirm},
        {"Space", InputKey::Confirm},  {"KeyR", InputKey::Restart},   {"ArrowUp", InputKey::Up},
        {"KeyW", InputKey::Up},        {"ArrowDown", InputKey::Down}, {"KeyS", InputKey::Down},
        {"KeyG", InputKey::Garage},    {"KeyT", InputKey::Daily},
    };
    for (const Entry& e : kKeys) {
        if (e.code == code) {
            key = e.key;
            return true;
        }
    }
    // An unknown code leaves `key` as the caller set it, so only the result tells whether it is
    // meaningful.
    return false;
}

}  // namespace engine
