#pragma once
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/Collider.h"

namespace engine {

/// The convex hull of a set of points: `vertices` when given, else `mesh`, else the
/// mesh of the MeshFilter on the same object. Set the points before the collider is
/// enabled; editing the list in place without changing its size is not noticed.
/// Only convex hulls are built: `convex = false` still gives the hull.
class MeshCollider : public Collider {
public:
    bool convex = true;
    std::vector<Vec3> vertices;
    MeshPtr mesh;

    ColliderShape Shape() const override;
};

}  // namespace engine
