#pragma once
// Private to engine/render: the GLSL ES 3.00 programs. Colours arrive as display colours.
// Light is worked out in linear light; fog is mixed in display colours, as the blending
// that follows is, so neither the fog nor the effects convert anything per pixel.

namespace engine::shaders {

inline constexpr const char* kCommon = R"(
// c^(1/2.2) within about one step of 8 bits, from a square root and a short polynomial:
// the true power is the costliest thing a pixel would do on a software rasteriser.
vec3 ToDisplay(vec3 c) {
    vec3 s = sqrt(clamp(c, 0.0, 1.0));
    return s + s * (1.0 - s) * (0.245 - 0.208 * s);
}
// A soft shoulder keeps sunlit pale surfaces from clipping flat to white.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - vec3(0.8), vec3(0.0));
    return min(c, vec3(0.8)) + 0.2 * (vec3(1.0) - exp2(over * -7.2135));
}
// The soft highlight for unit normal n, direction to the light l and to the eye v:
// (n.h)^40 for h = normalize(l + v), with |l + v|^2 = 2 + 2 l.v.
float Highlight(vec3 n, vec3 l, vec3 v, float strength) {
    float ndl = dot(n, l);
    float x = max((ndl + dot(n, v)) * inversesqrt(max(2.0 + 2.0 * dot(l, v), 1e-6)), 0.0);
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x8 * strength * smoothstep(0.0, 0.2, ndl);
}
float FogAmount(float dist, vec2 range) {
    if (range.y <= range.x) return 0.0;
    float f = clamp((dist - range.x) / (range.y - range.x), 0.0, 1.0);
    return f * f * (3.0 - 2.0 * f);
}
)";

// Meshes are lit in the vertex stage: ambient and the wrapped diffuse are exact on flat
// faces and smooth enough on the low-poly round ones. Three variants:
// - corners (CORNERS and CORNER_FOG defined): the highlight and the fog are worked out at
//   the corners too, and the pixels only pass on a finished colour; for surfaces cut fine
//   enough or small on screen.
// - matte (CORNERS): no highlight to follow the eye, the fog still per pixel, right on
//   long faces whose distance to the eye bends across them.
// - glossy: the highlight, which moves across a face with the eye, and the fog per pixel.
inline constexpr const char* kMeshVertexHead = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_color;
uniform float u_unlit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_eye;
uniform float u_specular;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_color;  // corners and matte: display colour; glossy: linear light before the highlight
out float v_alpha;
)";

inline constexpr const char* kMeshVertexBody = R"(
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    // Both colours arrive in linear light, converted on the CPU.
    vec4 base = u_color * a_color;
    vec3 n = normalize(u_normalMatrix * a_normal);
    vec3 lit = base.rgb;
    if (u_unlit < 0.5) {
        // Wrapped diffuse: the light reaches a little past the terminator, for soft shading.
        float diffuse = clamp((dot(n, u_toLight) + 0.2) / 1.2, 0.0, 1.0);
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        lit = base.rgb * (ambient + u_lightColor * diffuse);
#ifdef CORNERS
        if (u_specular > 0.0)
            lit += u_lightColor * Highlight(n, u_toLight, normalize(u_eye - world.xyz), u_specular);
#endif
        lit = Shoulder(lit);
    }
#if defined(CORNER_FOG)
    v_color = mix(ToDisplay(lit), u_fogColor, FogAmount(distance(u_eye, world.xyz), u_fogRange));
#elif defined(CORNERS)
    v_color = ToDisplay(lit);
#else
    v_color = lit;
#endif
    v_world = world.xyz;
    v_normal = n;
    v_alpha = base.a;
    gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kMeshFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec3 v_color;
in float v_alpha;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_eye;
uniform float u_specular;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
)";

inline constexpr const char* kCornersFragmentBody = R"(
void main() {
    o_color = vec4(v_color, v_alpha);
}
)";

inline constexpr const char* kMatteFragmentBody = R"(
void main() {
    float fog = FogAmount(distance(u_eye, v_world), u_fogRange);
    o_color = vec4(mix(v_color, u_fogColor, fog), v_alpha);
}
)";

inline constexpr const char* kGlossyFragmentBody = R"(
void main() {
    vec3 toEye = u_eye - v_world;
    float toEye2 = max(dot(toEye, toEye), 1e-8);
    float inverseDist = inversesqrt(toEye2);
    float highlight = Highlight(normalize(v_normal), u_toLight, toEye * inverseDist, u_specular);
    // The shoulder was applied at the corners; a highlight on a pale surface may clip.
    vec3 lit = ToDisplay(v_color + u_lightColor * highlight);
    float fog = FogAmount(toEye2 * inverseDist, u_fogRange);
    o_color = vec4(mix(lit, u_fogColor, fog), v_alpha);
}
)";

// Effects are small next to the fog's reach, so the fog is worked out at their corners:
// added light fades out in it, covering colours fade into it. The soft looks (built with
// SOFT or BLOB defined) only shape the alpha per pixel.
inline constexpr const char* kEffectVertexHead = R"(#version 300 es
in vec3 a_position;
in vec4 a_color;
in vec2 a_uv;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform float u_additive;
out vec4 v_color;
out vec2 v_uv;
)";

inline constexpr const char* kEffectVertexBody = R"(
void main() {
    float fog = FogAmount(distance(u_eye, a_position), u_fogRange);
    vec3 rgb = u_additive > 0.5 ? a_color.rgb * (1.0 - fog) : mix(a_color.rgb, u_fogColor, fog);
    v_color = vec4(rgb, a_color.a);
    v_uv = a_uv;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kEffectFragmentHead = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
)";

inline constexpr const char* kEffectFragmentBody = R"(
void main() {
    vec4 c = v_color;
#if defined(SOFT) || defined(BLOB)
    vec2 p = v_uv * 2.0 - 1.0;
    float r2 = dot(p, p);
    if (r2 >= 1.0) discard;
#ifdef SOFT
    float k = 1.0 - r2;
    c.a *= k * k;
#else
    c.a *= 1.0 - smoothstep(0.5, 1.0, sqrt(r2));
#endif
#endif
    o_color = c;
}
)";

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

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;  // glyphs arrive as white with their alpha
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace engine::shaders
