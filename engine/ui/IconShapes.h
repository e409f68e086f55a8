#pragma once
/// Signed distances of simple shapes, in icon units (see IconDrawing): negative inside,
/// the distance to the edge outside. Icon drawings combine them.
#include <cstddef>
#include <initializer_list>

#include "engine/core/Math.h"

namespace engine::icon_shapes {

float Circle(Vec2 p, Vec2 c, float r);
/// A box of half extents `half` around `c` with corners rounded by `radius`.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius);
/// The segment a-b grown by `r`.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r);
/// Exact distance to a closed polygon (any shape, even-odd inside test).
float Polygon(Vec2 p, const Vec2* v, size_t n);
float Polygon(Vec2 p, std::initializer_list<Vec2> v);
/// A band of half-width `w` along a circle of radius r between two angles (degrees,
/// counter-clockwise from +x, from < to), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float w, float fromDeg, float toDeg);
float Union(float a, float b);
/// `a` with `b` cut out of it.
float Cut(float a, float b);
/// `p` turned counter-clockwise by `deg` degrees about the origin.
Vec2 Rotate(Vec2 p, float deg);

}  // namespace engine::icon_shapes
