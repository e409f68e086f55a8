#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/Aabb.h"

namespace engine {

/// Generated meshes, centred on their local origin, with smooth normals where the
/// surface is curved and flat ones on faces. Triangles wind so that the cross product
/// of their first two edges points out of the surface.
class MeshBuilder {
public:
    /// One piece of a merged mesh: a mesh placed by `transform` and tinted by `color`.
    struct Part {
        MeshPtr mesh;
        Mat4 transform{1.f};
        Vec4 color{1.f};
    };

    /// With `cell` above 0, each face is cut into a grid of cells at most that on a side,
    /// so light worked out at the corners still follows the eye along a long face.
    static MeshPtr Box(const Vec3& size, float cell = 0.f);
    /// The four upright faces of Box(size, cell): a broad slab's sides without the cost of
    /// cutting its top and bottom.
    static MeshPtr BoxSides(const Vec3& size, float cell);
    /// A box whose edges and corners are rounded with `radius` (clamped to half the
    /// smallest side), each rounded edge made of `segments` facets.
    static MeshPtr RoundedBox(const Vec3& size, float radius, int segments = 4);
    /// Upright (along y), `height` tall, with capped ends.
    static MeshPtr Cylinder(float radius, float height, int segments = 24);
    /// Upright, base at -height/2, tip at +height/2.
    static MeshPtr Cone(float radius, float height, int segments = 24);
    /// Flat in x and z, facing up.
    static MeshPtr Plane(float width, float depth);
    /// A flat patch on four corners (in order around it, either way round), facing up and
    /// cut into a grid of cells at most `cell` on a side, so light worked out at the
    /// corners of the cells still follows the eye across a broad surface.
    static MeshPtr Patch(const std::array<Vec3, 4>& corners, float cell);
    static MeshPtr Sphere(float radius, int segments = 16);
    /// One mesh from several parts, each part's vertex colours multiplied by its colour,
    /// so one renderer and one material draw a multi-coloured model.
    static MeshPtr Merge(const std::vector<Part>& parts);
    /// A copy with only the triangles `keep` accepts (given their corners in winding
    /// order) and only the vertices they use.
    static MeshPtr Filtered(const Mesh& mesh,
                            const std::function<bool(const Vec3&, const Vec3&, const Vec3&)>& keep);
    /// A copy without the triangles that face within 60 degrees of `direction` (a unit
    /// vector): for faces never seen, such as the undersides of things a camera from above
    /// looks down on.
    static MeshPtr WithoutFacing(const Mesh& mesh, const Vec3& direction);

    /// Placement matrix: translation, then rotation by Euler degrees, then scale.
    static Mat4 Placement(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.f),
                          const Vec3& scale = Vec3(1.f));
    /// Fills `normals` with area-weighted smooth normals.
    static void ComputeNormals(Mesh& mesh);
    /// The local axis-aligned box around every position (zero size at the origin when empty).
    static Aabb LocalBounds(const Mesh& mesh);
};

}  // namespace engine
