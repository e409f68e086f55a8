/*
 * Keeps a renderer registered with the RenderSystem while it is enabled, and works out its mesh,
 * its own material and its world box. Bounds takes the mesh from GetMesh, its remembered local box
 * from LocalBounds, and hands that box to BoundsOf, so a moving object costs eight corner
 * transforms and not a walk over its vertices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Material& MeshRenderer::UniqueMaterial() {
    // `_unique` is only compared, never dereferenced: it tells whether the assigned material is
    // still the copy made here.
    if (!material || material.get() != _unique) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        _unique = material.get();
    }
    return *material;
}

MeshPtr MeshRenderer::GetMesh() const {
    if (mesh) return mesh;
    auto* filter = Object().GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

Aabb MeshRenderer::BoundsOf(const Mesh& mesh, const Mat4& world) {
    return BoundsOf(MeshBuilder::LocalBounds(mesh), world);
}

const Aabb& MeshRenderer::LocalBounds(const MeshPtr& mesh) const {
    if (mesh != _boundsMesh) {
        _localBounds = mesh ? MeshBuilder::LocalBounds(*mesh) : Aabb{};
        _boundsMesh = mesh;
    }
    return _localBounds;
}

Aabb MeshRenderer::BoundsOf(const Aabb& local, const Mat4& world) {
    const Vec3 lo = local.Min(), hi = local.Max();
    Vec3 wlo(0.f), whi(0.f);
    // The bits of `i` pick the corner: 5 is binary 101, so hi.x, lo.y, hi.z. Corner 0 seeds both
    // limits, which keeps the world origin out of the box unless the mesh reaches it.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Vec3 p = Vec3(world * Vec4(corner, 1.f));
        wlo = i ? glm::min(wlo, p) : p;
        whi = i ? glm::max(whi, p) : p;
    }
    return Aabb::FromMinMax(wlo, whi);
}

Aabb MeshRenderer::Bounds() const {
    MeshPtr mesh = GetMesh();
    if (!mesh || mesh->positions.empty()) return {GetTransform().Position(), Vec3(0.f)};
    return BoundsOf(LocalBounds(mesh), GetTransform().LocalToWorld());
}

void MeshRenderer::OnEnable() {
    _system = GetEngine().FindSystem<RenderSystem>();
    if (_system) _system->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace engine
