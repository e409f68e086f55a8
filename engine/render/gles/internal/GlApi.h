/*
 * Gives the renderer a table of OpenGL ES function pointers that keep their usual GL names but
 * live in engine::gl. A single macro list drives it: expanded here, it declares one pointer per
 * entry, and Load is the step that looks the same functions up through the loader it is handed.
 * The pointers are namespace-level variables, so there is one set for the whole program rather
 * than one per backend. Load has to succeed in a current context before code calls through them.
 * GL types and constants still come from the system header, which is included with its own
 * prototypes switched off.
 */
#pragma once
// Private to engine/render: the GLES 3 entry points, loaded at run time through the
// window's loader so nothing links against a particular GL library.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

// Each entry pairs a pointer type from the GLES header with the function's exact GL name, and
// whoever expands the list passes a macro X that turns the pair into code. No separators stand
// between entries, so X must bring its own semicolon. To use another GL function, add one line
// here with the type that matches its name; every line but the last needs the trailing backslash,
// with nothing after it. An entry is also a requirement: Load reports failure when the context
// lacks it, so an optional extension function does not belong in this list.
#define TETHER_GL_FUNCTIONS(X)                                                             \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                             \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                   \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                           \
    X(PFNGLCLEARPROC, glClear)                                                             \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                   \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                           \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                             \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                               \
    X(PFNGLCULLFACEPROC, glCullFace)                                                       \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                   \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                             \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                 \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                               \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                   \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                     \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                     \
    X(PFNGLDISABLEPROC, glDisable)                                                         \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                   \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                               \
    X(PFNGLENABLEPROC, glEnable)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                         \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                                     \
    X(PFNGLFLUSHPROC, glFlush)                                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                         \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                       \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                         \
    X(PFNGLGETERRORPROC, glGetError)                                                       \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                     \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                               \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                       \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                 \
    X(PFNGLGETSTRINGPROC, glGetString)                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                   \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, glInvalidateFramebuffer)                             \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                 \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                             \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                 \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                               \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                     \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                     \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                     \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                       \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                 \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace engine::gl {

// Turns one entry into a declaration: X(PFNGLCLEARPROC, glClear) becomes extern PFNGLCLEARPROC
// glClear; and a call such as glClear(mask) then goes through that pointer with ordinary call
// syntax. The extern matters because this header may be included by several source files: without
// it each would define its own copy, and linking would fail on duplicate symbols. The storage
// itself must be defined exactly once, in one source file, inside this same namespace.
#define TETHER_GL_DECLARE(type, name) extern type name;
// Expanding the list inside the namespace keeps these variables apart from any global functions of
// the same names, which a linked GL library may export. It needs no semicolon, since every
// expanded entry ends with its own. The helper macro is undefined straight afterwards because
// macros ignore namespaces and would leak into each file that includes this one; the list macro
// stays defined so that it can be expanded again with a different X. Load's first parameter has
// the same signature as the backend's ProcLoader option, so that pointer can be passed on without
// a cast.
TETHER_GL_FUNCTIONS(TETHER_GL_DECLARE)
#undef TETHER_GL_DECLARE

/// Looks every entry point up; false (naming the first missing one in `missing`) when
/// the context lacks one.
bool Load(void* (*getProcAddress)(const char*), const char** missing);

}  // namespace engine::gl
