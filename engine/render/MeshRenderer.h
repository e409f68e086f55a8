#pragma once
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSystem;

/// Draws the mesh of the MeshFilter on its object with a material (white when none), or a
/// mesh of its own in its place.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) : material(std::move(m)) {}

    /// Shared with every renderer given the same pointer.
    MaterialPtr material;
    /// When set, drawn in place of the MeshFilter's mesh, which still gives the object's
    /// collision shape: an object can look unlike the shape it collides with.
    MeshPtr mesh;
    /// A coarser mesh drawn in place of the MeshFilter's beyond `farDistance` (world units
    /// from the camera to the middle of the renderer's box), where the finer one's extra
    /// triangles would be smaller than pixels; none when null. It should fill the same box.
    MeshPtr farMesh;
    float farDistance = 0.f;

    /// This renderer's own material: the first call (and the first after `material` was
    /// replaced) gives the renderer a copy of its shared material, so changing the colour
    /// changes this renderer alone.
    Material& UniqueMaterial();
    /// The mesh drawn: `mesh` when set, else the MeshFilter's on this object, else null.
    MeshPtr GetMesh() const;
    /// World-space axis-aligned box around the mesh as the object stands now; a zero-size
    /// box at the object's position when there is no mesh.
    Aabb Bounds() const;
    /// The same box for a mesh placed by `world` (the renderer draws with interpolated poses).
    static Aabb BoundsOf(const Mesh& mesh, const Mat4& world);
    /// The box of `local` (a box in the mesh's own frame) placed by `world`.
    static Aabb BoundsOf(const Aabb& local, const Mat4& world);
    /// The box of `mesh` in its own frame, measured once for as long as this renderer
    /// is given the same mesh (meshes do not change once shared).
    const Aabb& LocalBounds(const MeshPtr& mesh) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSystem* _system = nullptr;
    const Material* _unique = nullptr;  // the copy UniqueMaterial made, while still assigned
    // Held so its address cannot come back as another mesh while the box is remembered.
    mutable MeshPtr _boundsMesh;
    mutable Aabb _localBounds;
};

}  // namespace engine
