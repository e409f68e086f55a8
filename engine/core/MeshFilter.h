#pragma once
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

/// Holds the mesh of an object; the mesh renderer draws it and a convex mesh collider
/// without a mesh of its own is built from it.
class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

}  // namespace engine
