/*
 * Shader sources as string pieces, to be joined before compiling. The mesh and effect fragment
 * shaders are each split into a head and a body, and both bodies call the helpers in kCommon. A
 * fragment source therefore goes head, kCommon, body: #version must come first, the helpers need
 * the head's float precision, and GLSL wants a function declared before its use. The UI pair
 * stands complete and uses neither fog nor linear light.
 */
#pragma once
// Private to engine/render: the GLSL ES 3.00 programs. Colours arrive as display
// colours; lighting and fog are worked out in linear light and converted back.

namespace engine::shaders {

// Shoulder leaves values up to 0.8 alone and bends the rest towards 1: an input of 1.0 gives about
// 0.93. FogAmount eases in between range.x and range.y, so with (50, 150) a distance of 75 gives
// about 0.16 and 100 gives 0.5. An empty range means no fog and also avoids the division by zero.
inline constexpr const char* kCommon = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
// A soft shoulder keeps sunlit pale surfaces from clipping flat to white.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - vec3(0.8), vec3(0.0));
    return min(c, vec3(0.8)) + 0.2 * (vec3(1.0) - exp(-over / 0.2));
}
float FogAmount(float dist, vec2 range) {
    if (range.y <= range.x) return 0.0;
    float f = clamp((dist - range.x) / (range.y - range.x), 0.0, 1.0);
    return f * f * (3.0 - 2.0 * f);
}
)";

inline constexpr const char* kMeshVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// The shader uses u_toLight without normalising it, so it must arrive at unit length. u_fogColor
// is mixed in as it is, so it must already be linear, unlike u_color.
inline constexpr const char* kMeshFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_color;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_eye;
uniform float u_specular;
uniform float u_unlit;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
)";

// Normals facing away from the viewer's side are flipped, so both sides of a surface are lit. A
// surface edge-on to the light (ndl 0) still gets 0.2 / 1.2, about 0.17, and diffuse light ends at
// ndl -0.2. The smoothstep keeps the highlight off surfaces turned from the light.
inline constexpr const char* kMeshFragmentBody = R"(
void main() {
    vec4 base = u_color * v_color;
    vec3 albedo = ToLinear(base.rgb);
    vec3 lit = albedo;
    if (u_unlit < 0.5) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float ndl = dot(n, u_toLight);
        // Wrapped diffuse: the light reaches a little past the terminator, for soft shading.
        float diffuse = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(u_eye - v_world);
        vec3 h = normalize(u_toLight + v);
        float highlight = pow(max(dot(n, h), 0.0), 40.0) * u_specular * smoothstep(0.0, 0.2, ndl);
        lit = Shoulder(albedo * (ambient + u_lightColor * diffuse) + u_lightColor * highlight);
    }
    float fog = FogAmount(distance(u_eye, v_world), u_fogRange);
    o_color = vec4(ToDisplay(mix(lit, u_fogColor, fog)), base.a);
}
)";

// Effect vertices are already in world space, so there is no model matrix.
inline constexpr const char* kEffectVertex = R"(#version 300 es
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_world = a_position;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kEffectFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec4 v_color;
in vec2 v_uv;
uniform int u_look;       // 0 plain, 1 soft puff, 2 shadow blob
uniform float u_additive;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
)";

// At half the radius a puff keeps 0.75 squared, about 0.56, of its alpha, while a blob is still
// full and falls to half at 0.75.
inline constexpr const char* kEffectFragmentBody = R"(
void main() {
    vec4 c = v_color;
    if (u_look != 0) {
        vec2 p = v_uv * 2.0 - 1.0;
        float r = length(p);
        if (r >= 1.0) discard;
        if (u_look == 1) {
            float k = 1.0 - r * r;
            c.a *= k * k;
        } else {
            c.a *= 1.0 - smoothstep(0.5, 1.0, r);
        }
    }
    float fog = FogAmount(distance(u_eye, v_world), u_fogRange);
    vec3 rgb = ToLinear(c.rgb);
    // Added light fades out in the fog; covering colours fade into it.
    rgb = u_additive > 0.5 ? rgb * (1.0 - fog) : mix(rgb, u_fogColor, fog);
    o_color = vec4(ToDisplay(rgb), c.a);
}
)";

// Maps pixels counted from the top left to clip space, turning y over: on an 800 by 600 screen,
// (200, 150) becomes (-0.5, 0.5).
inline constexpr const char* kUiVertex = R"(#version 300 es
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// With u_alphaOnly at 1 the texture's red channel is read as coverage and the colour comes from
// the vertex alone.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alphaOnly;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_alphaOnly == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

}  // namespace engine::shaders
