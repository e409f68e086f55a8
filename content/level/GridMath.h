#pragma once
// Small helpers of the track code for headings on the grid and turns about +y.
#include <cmath>

#include "engine/core/Math.h"

namespace content::grid {

/// A heading in quarter turns clockwise from +z, brought into 0..3.
inline int Quarter(int heading) {
    return ((heading % 4) + 4) % 4;
}

/// The exact unit vector of a grid heading (no sine noise on the axes).
inline engine::Vec3 AxisDirection(int heading) {
    switch (Quarter(heading)) {
        case 0:
            return {0.f, 0.f, 1.f};
        case 1:
            return {1.f, 0.f, 0.f};
        case 2:
            return {0.f, 0.f, -1.f};
        default:
            return {-1.f, 0.f, 0.f};
    }
}

inline float AxisYaw(int heading) {
    return 90.f * static_cast<float>(Quarter(heading));
}

inline engine::Vec3 YawDirection(float degrees) {
    const float a = engine::Radians(degrees);
    return {std::sin(a), 0.f, std::cos(a)};
}

inline engine::Vec3 YawRight(float degrees) {
    const float a = engine::Radians(degrees);
    return {std::cos(a), 0.f, -std::sin(a)};
}

/// `v` turned about +y by `degrees` (positive turns +z toward +x).
inline engine::Vec3 RotateYaw(const engine::Vec3& v, float degrees) {
    const float a = engine::Radians(degrees);
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

/// Horizontal distance, ignoring height.
inline float GroundDistance(const engine::Vec3& a, const engine::Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace content::grid
