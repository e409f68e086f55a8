#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

/// A soft dark disc on the ground under its object (cars), turning with the object's
/// heading and fading as the object rises.
class BlobShadow : public Component {
public:
    /// Width (local x) and length (local z) of the disc. Zero: the footprint of the mesh
    /// renderers on the object and below it, a little enlarged.
    Vec2 size{0.f};
    float opacity = 0.6f;
    /// World height of the ground the shadow falls on.
    float groundHeight = 0.f;
    /// Height above the ground at which the shadow has faded away.
    float fadeHeight = 8.f;

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSystem* _system = nullptr;
};

}  // namespace engine
