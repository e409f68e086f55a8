/*
 * Shortcuts for building scene objects: one creates a placed child, one equips an object with a
 * mesh and its renderer, and one hands out a common material.
 */
#include "content/scene/SceneKit.h"

#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::GameObject& Child(engine::Engine& e, engine::GameObject& parent, std::string name,
                          const engine::Vec3& localPosition) {
    engine::GameObject& o = e.CreateObject(std::move(name), &parent.transform);
    o.transform.SetLocalPosition(localPosition);
    // Takes the parent's layer as it is now, so set that before adding children.
    o.SetLayer(parent.Layer());
    return o;
}

engine::MeshRenderer& AddMesh(engine::GameObject& object, engine::MeshPtr mesh,
                              engine::MaterialPtr material) {
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    return object.AddComponent<engine::MeshRenderer>(std::move(material));
}

engine::MaterialPtr VertexColours() {
    // Created on the first call and then shared, so editing it affects every mesh using it.
    static engine::MaterialPtr m = engine::MakeMaterial(engine::Vec4(1.f));
    return m;
}

}  // namespace content
