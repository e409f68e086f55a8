#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace content {

/// Small helpers that keep the scene code short.
engine::GameObject& Child(engine::Engine& e, engine::GameObject& parent, std::string name,
                          const engine::Vec3& localPosition = engine::Vec3(0.f));
/// Puts a mesh on the object (MeshFilter + MeshRenderer) and returns the renderer.
engine::MeshRenderer& AddMesh(engine::GameObject& object, engine::MeshPtr mesh, engine::MaterialPtr material);
/// A shared white material, so vertex colours show as they are.
engine::MaterialPtr VertexColours();

}  // namespace content
