/*
 * Interpolates numbers, vectors and rotations, converts between quaternions and Euler degrees, and
 * builds rotations from axes or directions. The functions keep no state. SafeNormalize turns a
 * near-zero vector into exactly zero, which AngleAxis and LookRotation check for and answer with
 * the identity. FromEuler and ToEuler rely on the same order, yaw * pitch * roll, so changing one
 * means changing the other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Folded into one factor each: rotations and Euler angles take one multiplication.
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;
}  // namespace

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

Quat Slerpish(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat target = b;
    float len =
        std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z + target.w * target.w);
    // A zero-length b stays as it is: blending then only shrinks a, which the final normalisation
    // undoes, and at t = 1 the zero result falls back to a.
    if (len > 0.f) target = Quat(target.w / len, target.x / len, target.y / len, target.z / len);
    float dot = a.x * target.x + a.y * target.y + a.z * target.z + a.w * target.w;
    if (dot < 0.f) target = Quat(-target.w, -target.x, -target.y, -target.z);
    Quat r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
           a.z + (target.z - a.z) * t);
    float rl = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    if (rl <= 0.f) return a;
    return Quat(r.w / rl, r.x / rl, r.y / rl, r.z / rl);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = SafeNormalize(axis);
    if (n == Vec3(0.f)) return Identity();
    return glm::angleAxis(degrees * kDegToRad, n);
}

Quat FromEuler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r = 0.f;  // a tiny negative value rounds up to 360 when added
    return r;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the sum is -160, wrapped to 200, so the turn is +20. An exact half turn comes
    // out as -180.
    return Wrap360(to - from + 180.f) - 180.f;
}

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Matrix elements of R = Ry * Rx * Rz (row, column).
    float m00 = 1 - 2 * (y * y + z * z);
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    // Rounding can push the element slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near 90 degrees of pitch, m02, m22, m10 and m11 all shrink toward zero, and atan2 would
    // return noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll share one axis; keep it all in yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-15f || lb < 1e-15f) return 0.f;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
    return std::acos(c) * kRadToDeg;
}

Vec3 SafeNormalize(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-20f ? v / l : Vec3(0.f);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = SafeNormalize(forward);
    if (f == Vec3(0.f)) return Identity();
    Vec3 r = glm::cross(up, f);  // right = up x forward for +x right, +y up, +z forward
    // With up parallel to forward, as when looking straight up with the default hint, the cross
    // product vanishes, so another axis replaces the hint.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0) == f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), f);
    r = SafeNormalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: images of +x, +y, +z
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
