#pragma once
#include "engine/platform/Input.h"

namespace engine {

/// The keys of the page, by the browser's physical key code (KeyboardEvent.code, which
/// names the key's place and not its letter, so A/D sit where they do on any layout).
class WebKeys {
public:
    /// ArrowLeft and KeyA press the left zone, ArrowRight and KeyD the right one, Escape
    /// is the back key and F11 full screen; false for any other code.
    static bool KeyFor(const char* code, InputKey& key);
};

}  // namespace engine
