#pragma once
// Private to engine/render.
#include <string>
#include <unordered_map>

namespace engine {

/// A linked GLES shader program with its uniform locations looked up once. Needs a
/// current context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; attribute i of `attributes` (null-terminated list) is bound to
    /// location i. On failure `error` holds the compiler's log.
    bool Build(const char* vertex, const char* fragment, const char* const* attributes, std::string& error);
    void Use() const;
    /// -1 for a uniform the program does not use.
    int Uniform(const char* name);

private:
    unsigned _program = 0;
    std::unordered_map<std::string, int> _uniforms;
};

}  // namespace engine
