/*
 * Compiles and links a vertex and a fragment shader into one GL program and remembers its uniform
 * locations by name. Build has to succeed before Use and Uniform make sense; when it fails,
 * `error` holds the driver's log.
 */
#include "engine/render/gles/internal/GlProgram.h"

#include "engine/render/gles/internal/GlApi.h"

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl::glCreateShader(kind);
    gl::glShaderSource(shader, 1, &source, nullptr);
    gl::glCompileShader(shader);
    GLint ok = 0;
    gl::glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        gl::glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) gl::glDeleteProgram(_program);
}

bool GlProgram::Build(const char* vertex, const char* fragment, const char* const* attributes,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl::glDeleteShader(vs);
        return false;
    }
    _program = gl::glCreateProgram();
    gl::glAttachShader(_program, vs);
    gl::glAttachShader(_program, fs);
    // A name's place in the null-terminated list becomes its attribute index. The bindings take
    // effect at linking, so they come before it.
    for (GLuint i = 0; attributes && attributes[i]; ++i) gl::glBindAttribLocation(_program, i, attributes[i]);
    gl::glLinkProgram(_program);
    // Attached shaders are only marked here; GL frees them along with the program.
    gl::glDeleteShader(vs);
    gl::glDeleteShader(fs);
    GLint ok = 0;
    gl::glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        error = log;
        // The failed program stays in `_program`, and the destructor deletes it.
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    gl::glUseProgram(_program);
}

int GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const int location = gl::glGetUniformLocation(_program, name);
    // An unknown name is remembered as -1, a location that glUniform calls ignore.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace engine
