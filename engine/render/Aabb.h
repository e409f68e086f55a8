#pragma once
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box in world space, given by its centre and its full size.
struct Aabb {
    Vec3 center{0.f};
    Vec3 size{0.f};

    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
    Vec3 Extents() const { return size * 0.5f; }
    static Aabb FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace engine
