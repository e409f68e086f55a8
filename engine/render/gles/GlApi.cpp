/*
 * Defines the GL function pointers, null at first, and fills them through the caller's loader,
 * stopping at the first name not found.
 */
#include "engine/render/gles/internal/GlApi.h"

namespace engine::gl {

#define TETHER_GL_DEFINE(type, name) type name = nullptr;
TETHER_GL_FUNCTIONS(TETHER_GL_DEFINE)
#undef TETHER_GL_DEFINE

bool Load(void* (*getProcAddress)(const char*), const char** missing) {
    // Here `missing` stays untouched, which Init reports as "(no loader)".
    if (!getProcAddress) return false;
#define TETHER_GL_LOAD(type, name)                        \
    name = reinterpret_cast<type>(getProcAddress(#name)); \
    if (!name) {                                          \
        if (missing) *missing = #name;                    \
        return false;                                     \
    }
    TETHER_GL_FUNCTIONS(TETHER_GL_LOAD)
#undef TETHER_GL_LOAD
    return true;
}

}  // namespace engine::gl
