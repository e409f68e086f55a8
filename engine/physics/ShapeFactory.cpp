/*
 * Turns a collider description and a scale into a Bullet collision shape, and answers whether a
 * point lies inside it. BuildShape() bakes the scale into the dimensions and records them in a
 * ShapeInfo as it goes. ShapeContains() later works from that ShapeInfo alone, so the two must
 * agree on what each kind fills in. Convex meshes take a longer path, where a computed hull
 * supplies both the shape's vertices and the face planes for the inside test.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/internal/BulletConvert.h"

namespace engine {

namespace {

// Floor for box half extents and for sphere and capsule radii, so a zero size still gives a shape
// with volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

// Outward face planes of the hull around `points`, from Bullet's hull computer.
std::unique_ptr<btCollisionShape> BuildHull(const std::vector<btVector3>& points, ShapeInfo& info) {
    btConvexHullComputer hull;
    // Reads the vectors in place with a stride, so `points` must not be empty; BuildShape() checks
    // that first.
    hull.compute(&points[0].x(), static_cast<int>(sizeof(btVector3)), static_cast<int>(points.size()), 0.f,
                 0.f);
    if (hull.vertices.size() == 0) return nullptr;

    auto shape = std::make_unique<btConvexHullShape>();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo, centroid(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        // Passing false puts off the bounds update, which recalcLocalAabb() then does once after
        // the loop.
        shape->addPoint(hull.vertices[i], false);
        lo.setMin(hull.vertices[i]);
        hi.setMax(hull.vertices[i]);
        centroid += hull.vertices[i];
    }
    shape->recalcLocalAabb();
    // The vertex average lies within the hull, so it can tell the inner side of a face from the
    // outer one below.
    centroid /= static_cast<btScalar>(hull.vertices.size());
    info.halfExtents = (hi - lo) * 0.5f;

    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* e = &hull.edges[hull.faces[f]];
        btVector3 v0 = hull.vertices[e->getSourceVertex()];
        e = e->getNextEdgeOfFace();
        btVector3 v1 = hull.vertices[e->getSourceVertex()];
        btVector3 v2 = hull.vertices[e->getTargetVertex()];
        btVector3 n = (v1 - v0).cross(v2 - v0);
        // Corners nearly in a line give a cross product too short to normalize.
        if (n.length2() < 1e-12f) continue;
        n.normalize();
        btScalar w = n.dot(v0);
        if (n.dot(centroid) > w) {  // keep normals pointing out whatever the winding
            n = -n;
            w = -w;
        }
        // Stored as (normal, w): a point p is on the inner side when normal.dot(p) < w.
        info.planes.emplace_back(n.x(), n.y(), n.z(), w);
    }
    return shape;
}

}  // namespace

// Returns null for a convex mesh without points or without a resulting hull. `info` is reset
// first, so nothing from an earlier shape survives.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& desc, const Vec3& scale, ShapeInfo& info) {
    info = ShapeInfo{};
    info.kind = desc.kind;
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = glm::abs(desc.size) * scale * 0.5f;
            half = glm::max(half, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; a thin box needs a thinner one.
            box->setMargin(std::min(kDefaultMargin, std::min({half.x, half.y, half.z}) * 0.5f));
            info.halfExtents = ToBt(half);
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest scale axis sets its radius.
            float r = std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            info.radius = r;
            info.halfExtents = btVector3(r, r, r);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(desc.direction, 0, 2);
            float across = 0.f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, scale[i]);
            // The radius follows the larger scale across the axis, the height the scale along it.
            // Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give r = 1, length 6, cylinder
            // 4 and half extents (1, 3, 1).
            float r = std::max(std::abs(desc.radius) * across, kMinExtent);
            float length = std::abs(desc.height) * scale[axis];
            // The height includes both caps; when they use it all up, the cylinder is 0 and the
            // capsule acts as a sphere.
            float cylinder = std::max(length - 2.f * r, 0.f);
            info.radius = r;
            info.halfHeight = cylinder * 0.5f;
            info.axis = axis;
            info.halfExtents = btVector3(r, r, r);
            info.halfExtents[axis] += info.halfHeight;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (!desc.points || desc.points->empty()) return nullptr;
            std::vector<btVector3> points;
            points.reserve(desc.points->size());
            for (const Vec3& p : *desc.points) points.push_back(ToBt(p * scale));
            return BuildHull(points, info);
        }
    }
    return nullptr;
}

// `p` is in the shape's own space, with the scale already applied. Comparisons are strict, so a
// point exactly on the surface counts as outside.
bool ShapeContains(const ShapeInfo& info, const btVector3& p) {
    switch (info.kind) {
        case ColliderShape::Kind::Box:
            return std::abs(p.x()) < info.halfExtents.x() && std::abs(p.y()) < info.halfExtents.y() &&
                   std::abs(p.z()) < info.halfExtents.z();
        case ColliderShape::Kind::Sphere:
            return p.length2() < info.radius * info.radius;
        case ColliderShape::Kind::Capsule: {
            btVector3 q = p;
            // Subtracts the nearest point of the core segment, leaving the offset to compare with
            // the radius. With halfHeight 2, a height of 2.5 along the axis leaves 0.5, and a
            // height of 1 leaves 0.
            q[info.axis] -= std::clamp(p[info.axis], -info.halfHeight, info.halfHeight);
            return q.length2() < info.radius * info.radius;
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (info.planes.empty()) return false;  // flat: nothing is inside
            // Being on or beyond a single face plane is enough to be outside.
            for (const btVector4& plane : info.planes)
                if (plane.x() * p.x() + plane.y() * p.y() + plane.z() * p.z() >= plane.w()) return false;
            return true;
        }
    }
    return false;
}

}  // namespace engine
