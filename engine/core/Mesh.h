#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Triangle mesh data in the object's local space, shared by the renderer (drawing,
/// bounds) and by physics (convex mesh colliders).
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      ///< one per position, or empty
    std::vector<Vec4> colors;       ///< one per position (multiplied with the material), or empty: white
    std::vector<uint32_t> indices;  ///< three per triangle
};
using MeshPtr = std::shared_ptr<const Mesh>;

/// Holds the mesh of an object; the mesh renderer draws it and a convex mesh collider
/// without a mesh of its own is built from it.
class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

/// Anything whose opacity can be read and set (materials, interface images and text);
/// animations fade through it.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
