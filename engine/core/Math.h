#pragma once
/// Vectors, rotations and the interpolation helpers shared by the engine and the game.
/// Conventions: +y up, +z forward, +x right; a positive angle about +y turns forward
/// toward right. Rotations are unit quaternions; Euler angles are degrees, applied
/// roll (z) first, then pitch (x), then yaw (y), and read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr Vec3 kUp{0.f, 1.f, 0.f};
constexpr Vec3 kRight{1.f, 0.f, 0.f};
constexpr Vec3 kForward{0.f, 0.f, 1.f};

/// π in the precision asked for; the one definition every file uses.
template <typename T = float>
constexpr T Pi() {
    return glm::pi<T>();
}
inline constexpr float kPi = Pi<float>();

/// Degrees to radians and back, worked out as `degrees * π / 180` and `radians * 180 / π`
/// in the type given (a double stays a double all the way).
constexpr float Radians(float degrees) {
    return degrees * kPi / 180.f;
}
constexpr double Radians(double degrees) {
    return degrees * Pi<double>() / 180.0;
}
constexpr float Degrees(float radians) {
    return radians * 180.f / kPi;
}
constexpr double Degrees(double radians) {
    return radians * 180.0 / Pi<double>();
}

/// Quaternion from its components in (x, y, z, w) order.
inline Quat MakeQuat(float x, float y, float z, float w) {
    return Quat(w, x, y, z);
}
inline Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

float Clamp01(float t);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
/// a + (b - a) * t without clamping.
float LerpUnclamped(float a, float b, float t);
/// Rotation interpolation: the target is normalised and negated when the two
/// quaternions point into opposite halves (dot < 0), then the components are blended
/// by t (clamped) and the result normalised. So it always takes the shorter way.
Quat Slerpish(const Quat& a, const Quat& b, float t);

/// Rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll; yaw applied last).
Quat FromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
/// An angle in degrees brought into [0, 360).
float Wrap360(float degrees);
/// The turn in degrees, in [-180, 180), that takes the heading `from` to `to`.
float DeltaAngle(float from, float to);
/// Angle in degrees (0 to 180) between two vectors; 0 when either is zero.
float AngleBetween(const Vec3& a, const Vec3& b);
/// The rotation whose forward axis points along `forward`, with `up` as the up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Normalised copy; the zero vector stays zero.
Vec3 SafeNormalize(const Vec3& v);

}  // namespace engine
