/*
 * Describes a convex hull by pointing at its source points without copying them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexMesh;
    if (!vertices.empty()) {
        s.points = &vertices;
    } else {
        s.mesh = mesh;
        if (!s.mesh)
            if (auto* filter = Object().GetComponent<MeshFilter>()) s.mesh = filter->mesh;
        if (s.mesh) s.points = &s.mesh->positions;
    }
    // With no source at all, the points stay null and the count is 0.
    s.pointCount = s.points ? s.points->size() : 0;
    return s;
}

}  // namespace engine
