/*
 * Draws prepared RenderFrames with OpenGL ES and reads pictures back. Create lets Init build the
 * programs and buffers and choose where frames go; each Draw then waits for a frame slot, runs
 * DrawScene into the window or an offscreen target, copies an offscreen result to the window and
 * leaves a fence. DrawScene uploads meshes and interface textures when it first meets them. These
 * caches, the targets and the last frame's size live in Impl, so Capture needs an earlier Draw,
 * and a lost context is answered by replacing the whole Impl.
 */
#include "engine/render/gles/GlRenderBackend.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gles/internal/GlApi.h"
#include "engine/render/gles/internal/GlProgram.h"
#include "engine/render/gles/internal/GlShaders.h"

namespace engine {
namespace {

// The GL copy of one mesh. The weak pointer lets the cache notice that the mesh has been freed
// without keeping it alive.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// `version` is the UiTexture version last uploaded; SyncTextures uploads again when the two
// differ.
struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
};

// Laid out as in the vertex buffer. Upload describes the fields to GL as 3, 3 and 4 floats, so a
// changed type here needs the matching change there.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;  ///< linear light: converted once here rather than at every vertex of every frame
};

/// A mesh program with the locations its draws set, looked up once.
struct MeshProgram {
    GlProgram program;
    GLint model = -1, normalMatrix = -1, color = -1, specular = -1, unlit = -1;
    void Locate() {
        model = program.Uniform("u_model");
        normalMatrix = program.Uniform("u_normalMatrix");
        color = program.Uniform("u_color");
        specular = program.Uniform("u_specular");
        unlit = program.Uniform("u_unlit");
    }
};

// Ties attribute `index` to the buffer bound to GL_ARRAY_BUFFER and records that in the bound
// vertex array, so both have to be bound first. `offset` counts bytes from the start of the
// buffer, though GL takes it as a pointer.
void Attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    gl::glEnableVertexAttribArray(index);
    gl::glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Turns a display colour into linear light: 0.5 becomes about 0.218, while 0 and 1 stay as they
// are. Negative channels are raised to 0 first, because a fractional power of a negative number is
// undefined.
Vec3 ToLinear(const Vec3& c) {
    return glm::pow(glm::max(c, Vec3(0.f)), Vec3(2.2f));
}

// Additive blending adds the source times its alpha and darkens nothing behind it. Both modes keep
// an opaque target opaque: the additive one leaves the target's alpha alone, the other gives a + 1
// * (1 - a) = 1 over the alpha of 1 that DrawScene clears to.
void SetBlend(bool additive) {
    if (additive)
        gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// The state that belongs to one GL context, kept together so that it can be dropped and built
// again as a whole. The functions that create, upload or draw need that context to be current.
struct GlRenderBackend::Impl {
    Options options;
    std::string rendererName;
    // Meshes: lit and fogged at the corners only, lit there and fogged at every pixel, or
    // with the highlight and the fog at every pixel.
    MeshProgram corners, matte, glossy;
    // Effects by look: plain, soft puffs, shadow blobs.
    GlProgram plainEffect, softEffect, blobEffect, uiProgram;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint effectVao = 0, effectVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint whiteTexture = 0;
    std::vector<GpuTexture> uiTextures;
    // Targets: the scene is drawn into `DrawFbo()` (multisampled when samples > 1) and
    // resolved into `resolveFbo`, which screenshots read, then copied to the window.
    // Without multisampling and with a window that has a depth buffer, frames go straight
    // into the window instead: the copy is a full-screen pass of its own, which a software
    // rasteriser pays for dearly. Screenshots then draw the last frame again into
    // `resolveFbo`.
    int maxSamples = 1, samples = 1;
    // Settled once in Init. When CreateTargets falls back to one sample later, frames still go
    // through the offscreen target.
    bool direct = false;
    int width = 0, height = 0;              // of the last frame drawn
    int targetWidth = 0, targetHeight = 0;  // of the targets
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
    // Not owned. With `direct`, Capture draws from this frame again, so the caller has to keep it
    // alive and unchanged until the next Draw.
    const RenderFrame* lastFrame = nullptr;
    bool hasFrame = false;
    long long frames = 0;

    bool Init(std::string& error);
    void DestroyTargets();
    bool CreateTargets(int w, int h);
    GLuint DrawFbo() const { return samples > 1 ? msFbo : resolveFbo; }
    const GpuMesh& Upload(const MeshPtr& mesh);
    void PurgeMeshes();
    void SetSceneUniforms(GlProgram& p, const RenderFrame& f, bool mesh);
    // Without `pixelHighlight` an item goes to `corners`, whatever its specular. With it, only a
    // lit item that has a highlight pays for `glossy`: specular 0.4 gives `glossy`, but the same
    // item marked unlit gives `matte`.
    MeshProgram& ProgramFor(const DrawItem& item) {
        if (!item.pixelHighlight) return corners;
        return item.specular > 0.f && !item.unlit ? glossy : matte;
    }
    void DrawScene(const RenderFrame& f, GLuint fbo, int w, int h);
    void DrawMesh(MeshProgram& p, const DrawItem& item);
    GlProgram& EffectProgramFor(const DrawItem& item) { return item.soft ? softEffect : plainEffect; }
    void DrawEffect(GlProgram& p, const DrawItem& item);
    void DrawUi(const UiDrawList& ui);
    void SyncTextures(const UiDrawList& ui);
    ~Impl();
    void WaitForFrameSlot();
    void EndFrameSlot();
    static constexpr int kFramesInFlight = 2;
    static constexpr GLuint64 kFrameWaitNanoseconds =
        1'000'000'000;  // a hung driver costs a second, not the game
    GLsync inFlight[kFramesInFlight] = {};
    int nextSlot = 0;
    // The context went, and this set of GL objects with it: nothing is released.
    bool abandoned = false;
};

// The order matters: the entry points come first because the rest calls through them, the
// renderer's name is needed to choose the sample count, and that count decides `direct`. On false,
// `error` holds the reason.
bool GlRenderBackend::Impl::Init(std::string& error) {
    const char* missing = nullptr;
    if (!gl::Load(options.getProcAddress, &missing)) {
        error = std::string("GL entry point missing: ") + (missing ? missing : "(no loader)");
        return false;
    }
    if (const GLubyte* name = gl::glGetString(GL_RENDERER))
        rendererName = reinterpret_cast<const char*>(name);
    const std::string common = shaders::kCommon;
    // The order of the names sets the attribute indices, 0 upwards, and the Attribute calls use
    // the same numbers. The lists differ: colour is index 2 for meshes and the interface but 1 for
    // effects.
    const char* meshAttributes[] = {"a_position", "a_normal", "a_color", nullptr};
    const char* effectAttributes[] = {"a_position", "a_color", "a_uv", nullptr};
    const char* uiAttributes[] = {"a_position", "a_uv", "a_color", nullptr};
    // The variants share their source pieces. A define goes in after the head and before the other
    // pieces, so that all the text following it is compiled with it.
    const std::string glossyVertex =
        std::string(shaders::kMeshVertexHead) + common + shaders::kMeshVertexBody;
    const std::string matteVertex =
        std::string(shaders::kMeshVertexHead) + "#define CORNERS 1\n" + common + shaders::kMeshVertexBody;
    const std::string cornersVertex = std::string(shaders::kMeshVertexHead) +
                                      "#define CORNERS 1\n#define CORNER_FOG 1\n" + common +
                                      shaders::kMeshVertexBody;
    const std::string matteFragment =
        std::string(shaders::kMeshFragmentHead) + common + shaders::kMatteFragmentBody;
    const std::string cornersFragment =
        std::string(shaders::kMeshFragmentHead) + shaders::kCornersFragmentBody;
    const std::string glossyFragment =
        std::string(shaders::kMeshFragmentHead) + common + shaders::kGlossyFragmentBody;
    const std::string effectVertex =
        std::string(shaders::kEffectVertexHead) + common + shaders::kEffectVertexBody;
    const std::string plainFragment =
        std::string(shaders::kEffectFragmentHead) + shaders::kEffectFragmentBody;
    const std::string softFragment =
        std::string(shaders::kEffectFragmentHead) + "#define SOFT 1\n" + shaders::kEffectFragmentBody;
    const std::string blobFragment =
        std::string(shaders::kEffectFragmentHead) + "#define BLOB 1\n" + shaders::kEffectFragmentBody;
    // The chain stops at the first program that fails, so `error` keeps that program's log.
    if (!corners.program.Build(cornersVertex.c_str(), cornersFragment.c_str(), meshAttributes, error) ||
        !matte.program.Build(matteVertex.c_str(), matteFragment.c_str(), meshAttributes, error) ||
        !glossy.program.Build(glossyVertex.c_str(), glossyFragment.c_str(), meshAttributes, error) ||
        !plainEffect.Build(effectVertex.c_str(), plainFragment.c_str(), effectAttributes, error) ||
        !softEffect.Build(effectVertex.c_str(), softFragment.c_str(), effectAttributes, error) ||
        !blobEffect.Build(effectVertex.c_str(), blobFragment.c_str(), effectAttributes, error) ||
        !uiProgram.Build(shaders::kUiVertex, shaders::kUiFragment, uiAttributes, error))
        return false;
    corners.Locate();
    matte.Locate();
    glossy.Locate();

    gl::glGenVertexArrays(1, &effectVao);
    gl::glGenBuffers(1, &effectVbo);
    // The vertex array remembers the buffer and layout of its attributes, so DrawEffect only has
    // to bind `effectVao`. The buffer itself stays empty until DrawScene fills it.
    gl::glBindVertexArray(effectVao);
    gl::glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    Attribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    Attribute(1, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));
    Attribute(2, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));

    gl::glGenVertexArrays(1, &uiVao);
    gl::glGenBuffers(1, &uiVbo);
    gl::glGenBuffers(1, &uiIbo);
    gl::glBindVertexArray(uiVao);
    gl::glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Unlike the vertex buffer binding, the index buffer binding is stored in the bound vertex
    // array. DrawUi relies on this and never binds `uiIbo` itself.
    gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    gl::glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Batches without a texture sample this single white pixel: multiplying by 1 leaves their
    // colour unchanged, so one program serves both kinds of batch.
    gl::glGenTextures(1, &whiteTexture);
    gl::glBindTexture(GL_TEXTURE_2D, whiteTexture);
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete; hence a filter that needs none.
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl::glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the limit is 4 gives 4, and asking for 0 gives 1. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    samples = std::clamp(options.samples, 1, std::max(maxSamples, 1));
    // On the CPU, four samples a pixel double the time of a frame (540 x 960, measured).
    const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                          rendererName.find("softpipe") != std::string::npos ||
                          rendererName.find("SwiftShader") != std::string::npos;
    // The software setting can only lower the count: with 4 samples chosen so far, a setting of 1
    // gives 1, and a setting of 8 still gives 4.
    if (software) samples = std::clamp(options.softwareSamples, 1, samples);

    GLint windowDepth = 0, kind = GL_NONE;
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &kind);
    // A window without a depth buffer reports GL_NONE, and asking it for a depth size would be an
    // error. `windowDepth` then stays 0, which rules out `direct`.
    if (kind != GL_NONE)
        gl::glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &windowDepth);
    // Empties GL's error flags, so that an error raised by the queries above does not turn up at
    // some later check.
    while (gl::glGetError() != GL_NO_ERROR) {
    }
    // Drawing into the window takes all three: a single sample, at least 16 bits of depth in the
    // window and no request for an own target. With 4 samples and a 24-bit window depth, frames go
    // offscreen.
    direct = samples <= 1 && windowDepth >= 16 && !options.ownTarget;
    return true;
}

// At most kFramesInFlight frames wait for the rasteriser: with nothing else to hold the
// game back (an offscreen surface, a swap that does not block) a software rasteriser
// slower than the game would queue frame after frame, and their memory with them.
// (WebGL cannot wait on a fence; the browser paces its frames itself.)
void GlRenderBackend::Impl::WaitForFrameSlot() {
#if !defined(__EMSCRIPTEN__)
    // The slots form a ring, so this one holds the fence from kFramesInFlight frames ago: with two
    // slots, the third frame waits for the first. The flush bit makes sure the fence is submitted,
    // as it could otherwise never be signalled. The result is not looked at; after the time limit
    // the frame simply goes ahead.
    if (GLsync oldest = inFlight[nextSlot]) {
        gl::glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        gl::glDeleteSync(oldest);
        inFlight[nextSlot] = nullptr;
    }
#endif
}

void GlRenderBackend::Impl::EndFrameSlot() {
#if !defined(__EMSCRIPTEN__)
    // The fence has to follow all of the frame's commands, since it is signalled once those before
    // it are done. WaitForFrameSlot has emptied this slot earlier in the same Draw, so no fence is
    // overwritten.
    inFlight[nextSlot] = gl::glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    nextSlot = (nextSlot + 1) % kFramesInFlight;
#endif
}

GlRenderBackend::Impl::~Impl() {
    if (abandoned || (options.contextAlive && !options.contextAlive())) return;
#if !defined(__EMSCRIPTEN__)
    for (GLsync& s : inFlight)
        if (s) gl::glDeleteSync(s), s = nullptr;
#endif
    DestroyTargets();
    for (auto& [key, m] : meshes) {
        gl::glDeleteVertexArrays(1, &m.vao);
        gl::glDeleteBuffers(1, &m.vbo);
        gl::glDeleteBuffers(1, &m.ibo);
    }
    // A texture that never had usable pixels still has the name 0, which GL ignores when deleting.
    for (GpuTexture& t : uiTextures) gl::glDeleteTextures(1, &t.id);
    if (whiteTexture) gl::glDeleteTextures(1, &whiteTexture);
    const GLuint buffers[] = {effectVbo, uiVbo, uiIbo};
    const GLuint arrays[] = {effectVao, uiVao};
    // Init makes these names together, after the programs are built. One nonzero name therefore
    // stands for the group, and after a failed Init the calls are skipped, which matters when the
    // function pointers were not loaded.
    if (effectVbo) gl::glDeleteBuffers(3, buffers);
    if (effectVao) gl::glDeleteVertexArrays(2, arrays);
}

void GlRenderBackend::Impl::DestroyTargets() {
    // The destructor also comes here after a failed gl::Load, when this pointer may still be null.
    if (!gl::glDeleteFramebuffers) return;
    const GLuint fbos[] = {msFbo, resolveFbo};
    const GLuint rbs[] = {msColor, msDepth, resolveColor, resolveDepth};
    gl::glDeleteFramebuffers(2, fbos);
    gl::glDeleteRenderbuffers(4, rbs);
    msFbo = msColor = msDepth = resolveFbo = resolveColor = resolveDepth = 0;
    // A frame is at least 1 x 1, so a size of 0 cannot match it and the next use creates the
    // targets again.
    targetWidth = targetHeight = 0;
}

// Replaces the targets with new ones of w x h pixels. The size is recorded only on success, so
// after a failure the next offscreen Draw tries again.
bool GlRenderBackend::Impl::CreateTargets(int w, int h) {
    DestroyTargets();
    auto renderbuffer = [](GLuint& id, GLenum format, int s, int rw, int rh) {
        gl::glGenRenderbuffers(1, &id);
        gl::glBindRenderbuffer(GL_RENDERBUFFER, id);
        if (s > 1)
            gl::glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, rw, rh);
        else
            gl::glRenderbufferStorage(GL_RENDERBUFFER, format, rw, rh);
    };
    // Takes at most two rounds. If the driver refuses the multisampled target, everything made so
    // far is dropped, `samples` becomes 1 for the rest of this Impl's life, and the second round
    // builds the plain target. A refusal with one sample ends in false.
    for (;;) {
        gl::glGenFramebuffers(1, &resolveFbo);
        gl::glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        renderbuffer(resolveColor, GL_RGBA8, 1, w, h);
        gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        // With one sample the scene is drawn into `resolveFbo` itself, so that needs the depth
        // buffer. With more, it only receives the resolved colour, and the depth belongs to
        // `msFbo`.
        if (samples <= 1) {
            renderbuffer(resolveDepth, GL_DEPTH_COMPONENT24, 1, w, h);
            gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
        } else {
            gl::glGenFramebuffers(1, &msFbo);
            gl::glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            renderbuffer(msColor, GL_RGBA8, samples, w, h);
            renderbuffer(msDepth, GL_DEPTH_COMPONENT24, samples, w, h);
            gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        }
        // Tests the framebuffer bound last: `msFbo` with multisampling, `resolveFbo` without.
        const bool complete = gl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) break;
        DestroyTargets();
        if (samples <= 1) return false;
        LogWarning("renderer: multisampled target refused, drawing without multisampling");
        samples = 1;
    }
    targetWidth = w;
    targetHeight = h;
    return true;
}

// Returns the GL copy of `mesh`, made on first use. Changes to a mesh that stays alive are not
// noticed, as its entry is returned unchanged. The reference holds until PurgeMeshes erases the
// entry; adding other meshes does not move it.
const GpuMesh& GlRenderBackend::Impl::Upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    // A live entry for this address is this very mesh; an expired one was a mesh since freed.
    if (g.vao && !g.source.expired()) return g;
    // An expired entry still has its GL names. They are used again, and glBufferData below
    // replaces the old contents.
    if (!g.vao) {
        gl::glGenVertexArrays(1, &g.vao);
        gl::glGenBuffers(1, &g.vbo);
        gl::glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    std::vector<MeshVertex> vertices(mesh->positions.size());
    // The positions decide the number of vertices. Where the other lists are shorter, a vertex
    // gets white and an upward normal. Alpha is copied as it is, since it is not an amount of
    // light.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec4 c = i < mesh->colors.size() ? mesh->colors[i] : Vec4(1.f);
        vertices[i] = {mesh->positions[i], i < mesh->normals.size() ? mesh->normals[i] : kUp,
                       Vec4(ToLinear(Vec3(c)), c.a)};
    }
    // Bound before the index buffer and the attributes, which are both recorded in it.
    gl::glBindVertexArray(g.vao);
    gl::glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
    gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                     GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    Attribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    return g;
}

// Frees the GL objects of meshes that no longer exist. `erase` returns the next entry, so the loop
// only steps forward itself when it keeps one.
void GlRenderBackend::Impl::PurgeMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        gl::glDeleteVertexArrays(1, &it->second.vao);
        gl::glDeleteBuffers(1, &it->second.vbo);
        gl::glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
    }
}

// Sets the values shared by a whole frame. Uniforms belong to a program, so each program needs its
// own call, and Use comes first because glUniform acts on the program in use. `p` is still in use
// on return, which DrawScene counts on.
void GlRenderBackend::Impl::SetSceneUniforms(GlProgram& p, const RenderFrame& f, bool mesh) {
    p.Use();
    const Mat4 viewProj = f.projection * f.view;
    gl::glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const RenderSettings& s = f.settings;
    const Vec3 fog = s.fogColor;  // mixed in display colours
    gl::glUniform3f(p.Uniform("u_eye"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    gl::glUniform3f(p.Uniform("u_fogColor"), fog.x, fog.y, fog.z);
    // Switched-off fog is sent as the range 0 to 0; there is no separate switch.
    gl::glUniform2f(p.Uniform("u_fogRange"), s.fog ? s.fogStart : 0.f, s.fog ? s.fogEnd : 0.f);
    if (!mesh) return;
    // The setting points the way the light travels, while the shaders are given the direction
    // towards the light.
    const Vec3 toLight = -SafeNormalize(s.lightDirection);
    gl::glUniform3f(p.Uniform("u_toLight"), toLight.x, toLight.y, toLight.z);
    gl::glUniform3f(p.Uniform("u_lightColor"), s.lightColor.x, s.lightColor.y, s.lightColor.z);
    gl::glUniform3f(p.Uniform("u_ambientSky"), s.ambientSky.x, s.ambientSky.y, s.ambientSky.z);
    gl::glUniform3f(p.Uniform("u_ambientGround"), s.ambientGround.x, s.ambientGround.y, s.ambientGround.z);
}

// Expects `p` to be in use and the blending and culling to be set by DrawScene. The item's
// uniforms are all sent each time, so nothing carries over from the mesh before.
void GlRenderBackend::Impl::DrawMesh(MeshProgram& p, const DrawItem& item) {
    const GpuMesh& g = Upload(item.mesh);
    // Normals need the inverse transpose to stay at right angles to a surface that is scaled
    // unevenly: a scale of (2, 1, 1) multiplies them by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    // (a b)^2.2 = a^2.2 b^2.2: the material's colour converts apart from the vertices'.
    const Vec3 color = ToLinear(Vec3(item.color));
    gl::glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    gl::glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl::glUniform4f(p.color, color.r, color.g, color.b, item.color.a);
    gl::glUniform1f(p.specular, item.specular);
    gl::glUniform1f(p.unlit, item.unlit ? 1.f : 0.f);
    // A mirroring scale turns the winding inside out.
    gl::glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.f ? GL_CCW : GL_CW);
    gl::glBindVertexArray(g.vao);
    gl::glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
}

// `first` and `count` are vertices in the frame's shared effect buffer, so DrawScene must have
// uploaded that before. `p` must already be in use.
void GlRenderBackend::Impl::DrawEffect(GlProgram& p, const DrawItem& item) {
    gl::glUniform1f(p.Uniform("u_additive"), item.additive ? 1.f : 0.f);
    SetBlend(item.additive);
    gl::glBindVertexArray(effectVao);
    gl::glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
}

void GlRenderBackend::Impl::SyncTextures(const UiDrawList& ui) {
    // The two lists share their indices, which are the ids stored in the batches. This one only
    // grows, so an id keeps its GL texture.
    if (uiTextures.size() < ui.textures.size()) uiTextures.resize(ui.textures.size());
    gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < ui.textures.size(); ++i) {
        const UiTexture& t = ui.textures[i];
        GpuTexture& g = uiTextures[i];
        if (g.id && g.version == t.version) continue;
        // Bytes expected in `pixels`: a 3 x 2 texture needs 6 with one channel and 24 with four.
        // The one-channel case is also its pixel count, which the expansion below relies on.
        const size_t need =
            static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * (t.channels == 1 ? 1 : 4);
        // Skipped without noting the version, so the texture is tried again at the next DrawUi.
        // Until its first upload, batches using it are drawn with the white texture.
        if (t.width <= 0 || t.height <= 0 || t.pixels.size() < need) continue;
        if (!g.id) gl::glGenTextures(1, &g.id);
        gl::glBindTexture(GL_TEXTURE_2D, g.id);
        const uint8_t* pixels = t.pixels.data();
        std::vector<uint8_t> expanded;
        if (t.channels == 1) {
            // Alpha-only glyphs go up as white with that alpha: one program then draws every
            // batch, and a software rasteriser filters four 8-bit channels much faster than
            // it filters one.
            expanded.resize(need * 4);
            for (size_t k = 0; k < need; ++k) {
                expanded[4 * k] = expanded[4 * k + 1] = expanded[4 * k + 2] = 255;
                expanded[4 * k + 3] = t.pixels[k];
            }
            pixels = expanded.data();
        }
        gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering at one edge from mixing in pixels of the opposite edge.
        gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = t.version;
    }
}

// Draws over the finished scene in list order, so later batches cover earlier ones and depth plays
// no part. Depth testing and culling stay off afterwards; DrawScene turns them on again for the
// next frame.
void GlRenderBackend::Impl::DrawUi(const UiDrawList& ui) {
    if (ui.indices.empty() || ui.vertices.empty()) return;
    SyncTextures(ui);
    gl::glDisable(GL_DEPTH_TEST);
    gl::glDisable(GL_CULL_FACE);
    gl::glEnable(GL_BLEND);
    SetBlend(false);
    uiProgram.Use();
    // The size of the target being drawn, which DrawScene has just stored; the vertex positions
    // are pixels in that space.
    gl::glUniform2f(uiProgram.Uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
    gl::glUniform1i(uiProgram.Uniform("u_texture"), 0);
    gl::glActiveTexture(GL_TEXTURE0);
    gl::glBindVertexArray(uiVao);
    gl::glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    gl::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                     ui.vertices.data(), GL_STREAM_DRAW);
    // Goes into `uiIbo`, because binding `uiVao` above brought back its index buffer. With another
    // vertex array bound, this would overwrite that one's indices.
    gl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
                     ui.indices.data(), GL_STREAM_DRAW);
    for (const UiBatch& b : ui.batches) {
        // A batch reaching past the uploaded indices is left out: first 12 and count 6 end at 18,
        // too far for a list of 15.
        if (b.indexCount == 0 || b.firstIndex + b.indexCount > ui.indices.size()) continue;
        const bool textured = b.texture >= 0 && static_cast<size_t>(b.texture) < uiTextures.size() &&
                              uiTextures[static_cast<size_t>(b.texture)].id;
        gl::glBindTexture(GL_TEXTURE_2D,
                          textured ? uiTextures[static_cast<size_t>(b.texture)].id : whiteTexture);
        // GL wants the start as a byte offset into the bound index buffer: index 6 lies at byte
        // 24.
        gl::glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
}

GlRenderBackend::GlRenderBackend() : _impl(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() = default;

// Returns null when Init fails, after logging why; the RenderSystem takes a null backend as a
// request for the null one. The options are kept twice, since the copy outside Impl has to survive
// for RebuildGlObjects.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Options options) {
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    backend->_options = options;
    backend->_impl->options = std::move(options);
    std::string error;
    if (!backend->_impl->Init(error)) {
        LogError("renderer: " + error);
        return nullptr;
    }
    return backend;
}

// Asks the callback when there is one, so a resized window is noticed at the next Draw. Otherwise
// this is the size of the last frame drawn.
Vec2 GlRenderBackend::ScreenSize() const {
    if (_options.drawableSize) return _options.drawableSize();
    if (!_impl) return Vec2(0.f);
    return {static_cast<float>(_impl->width), static_cast<float>(_impl->height)};
}

int GlRenderBackend::Samples() const {
    return _impl ? _impl->samples : 0;
}

bool GlRenderBackend::DrawsIntoWindow() const {
    return _impl && _impl->direct;
}

const std::string& GlRenderBackend::RendererName() const {
    static const std::string none;
    return _impl ? _impl->rendererName : none;
}

// Leaves `_impl` null. Until RebuildGlObjects succeeds, Draw does nothing, Capture returns an
// empty image and Samples returns 0.
void GlRenderBackend::DropGlObjects() {
    if (!_impl) return;
    _impl->abandoned = true;
    _impl.reset();
}

bool GlRenderBackend::RebuildGlObjects() {
    // A fresh set, built as at creation: the meshes, textures and targets of the frames
    // follow on the first frame that draws them, since the caches start empty.
    DropGlObjects();
    auto impl = std::make_unique<Impl>();
    // Taken from the backend's own copy, as the former Impl and its options are gone by now.
    impl->options = _options;
    std::string error;
    if (!impl->Init(error)) {
        impl->abandoned = true;
        LogError("renderer: the GL objects cannot be made again: " + error);
        return false;
    }
    // Reached only after a complete Init; a failure leaves `_impl` null, and a later call can try
    // again. The new Impl has no last frame, so Capture stays empty until something is drawn.
    _impl = std::move(impl);
    ++_rebuilds;
    return true;
}

// Draws one whole frame into `fbo`, for Draw as well as for the repeat in Capture. It sets the
// depth, culling and blending state it starts from, because the frame before ended with the
// interface's settings.
void GlRenderBackend::Impl::DrawScene(const RenderFrame& f, GLuint fbo, int w, int h) {
    width = w;
    height = h;
    gl::glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::glViewport(0, 0, w, h);
    // glClear respects the depth mask: with writing off, the old depth values would survive the
    // clear.
    gl::glDepthMask(GL_TRUE);
    gl::glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.f);
    gl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::glEnable(GL_DEPTH_TEST);
    gl::glDepthFunc(GL_LEQUAL);
    gl::glEnable(GL_CULL_FACE);
    gl::glCullFace(GL_BACK);
    gl::glDisable(GL_BLEND);
    // The order counts at the end: the last program set up here has to be the one `current` starts
    // with, or `use` would skip a switch that is needed.
    SetSceneUniforms(glossy.program, f, true);
    SetSceneUniforms(corners.program, f, true);
    SetSceneUniforms(matte.program, f, true);
    SetSceneUniforms(plainEffect, f, false);
    SetSceneUniforms(softEffect, f, false);
    SetSceneUniforms(blobEffect, f, false);
    const GlProgram* current = &blobEffect;  // the last one set up
    auto use = [&current](const GlProgram& p) {
        if (&p != current) p.Use();
        current = &p;
    };
    for (const DrawItem& item : f.opaque) {
        MeshProgram& p = ProgramFor(item);
        use(p.program);
        DrawMesh(p, item);
    }

    // All effects and shadows of the frame share one upload, and each item draws its own range. No
    // vertex array is needed here, since this binding is not part of one.
    gl::glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    gl::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.effectVertices.size() * sizeof(EffectVertex)),
                     f.effectVertices.data(), GL_STREAM_DRAW);
    // From here on items are tested against the opaque depth but write none, so overlapping
    // transparent surfaces do not cut each other out.
    gl::glDepthMask(GL_FALSE);
    gl::glEnable(GL_BLEND);
    if (!f.shadows.empty()) {
        // The blobs are drawn from both sides. The negative offset moves their depth a little
        // towards the viewer, so that they win the depth test against a surface they lie almost
        // exactly on instead of flickering.
        gl::glDisable(GL_CULL_FACE);
        gl::glEnable(GL_POLYGON_OFFSET_FILL);
        gl::glPolygonOffset(-1.f, -4.f);
        use(blobEffect);
        for (const DrawItem& item : f.shadows) DrawEffect(blobEffect, item);
        gl::glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Meshes and effects interleave in distance order; programs switch only on a change.
    for (const DrawItem& item : f.transparent) {
        if (item.kind == DrawItem::Kind::Mesh) {
            MeshProgram& p = ProgramFor(item);
            use(p.program);
            gl::glEnable(GL_CULL_FACE);
            // An effect drawn just before may have left additive blending on and culling off, so
            // each mesh sets both again.
            SetBlend(false);
            DrawMesh(p, item);
        } else {
            GlProgram& p = EffectProgramFor(item);
            use(p);
            gl::glDisable(GL_CULL_FACE);
            DrawEffect(p, item);
        }
    }
    gl::glDepthMask(GL_TRUE);
    if (f.ui) DrawUi(*f.ui);
    gl::glBindVertexArray(0);
}

// Draws and presents one frame, apart from the window's swap. `f` is remembered by address for
// Capture, not copied.
void GlRenderBackend::Draw(const RenderFrame& f) {
    if (!_impl) return;  // no context to draw with
    Impl& d = *_impl;
    d.WaitForFrameSlot();
    const Vec2 size = ScreenSize();
    // A window of size 0 still gives a 1 x 1 frame, as targets without any pixels would not be
    // complete.
    const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    if (d.direct) {
        d.DrawScene(f, 0, w, h);
        // A window's swap would hand the frame to the rasteriser; say so here, so a
        // surface whose swap does nothing (offscreen) still finishes every frame.
        gl::glFlush();
    } else {
        // The targets are made on the first offscreen frame and again whenever the window's size
        // changes.
        if ((w != d.targetWidth || h != d.targetHeight) && !d.CreateTargets(w, h)) {
            LogError("renderer: cannot create the frame target");
            // The old targets are gone at this point, so Capture must not read from them.
            d.hasFrame = false;
            return;
        }
        d.DrawScene(f, d.DrawFbo(), w, h);
        if (d.samples > 1) {
            gl::glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msFbo);
            gl::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
            // Averages the samples of each pixel into `resolveFbo`. Resolving needs equal source
            // and target rectangles, which is why the targets match the frame exactly.
            gl::glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // The samples have been resolved and the next frame clears them, so the driver need
            // not store them. This must stay after the copy above, which still reads the colour.
            const GLenum discard[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
            gl::glBindFramebuffer(GL_FRAMEBUFFER, d.msFbo);
            gl::glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, discard);
        }
        gl::glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
        gl::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.EndFrameSlot();
    d.lastFrame = &f;
    d.hasFrame = true;
    // Looking through all meshes is left to every 300th frame, so the GL copy of a freed mesh can
    // linger that long.
    if (++d.frames % 300 == 0) d.PurgeMeshes();
}

// Returns the last frame as RGBA rows from the top down, or an empty image when there is none.
// Reading waits until the GPU has finished, so this is slow compared with drawing.
CapturedImage GlRenderBackend::Capture() {
    CapturedImage image;
    if (!_impl) return image;
    Impl& d = *_impl;
    if (!d.hasFrame) return image;
    if (d.direct) {
        // The window's picture is not readable once swapped: draw the frame once more.
        if ((d.targetWidth != d.width || d.targetHeight != d.height) && !d.CreateTargets(d.width, d.height))
            return image;
        // `direct` implies one sample, so `resolveFbo` has its own depth buffer and can take the
        // whole scene, interface included.
        d.DrawScene(*d.lastFrame, d.resolveFbo, d.width, d.height);
    }
    image.width = d.width;
    image.height = d.height;
    // Four bytes a pixel: a 540 x 960 frame takes 2,073,600.
    std::vector<uint8_t> raw(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4);
    gl::glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom up; images run top down.
    image.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(d.width) * 4;
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < d.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(d.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<size_t>(y) * row);
    return image;
}

}  // namespace engine
