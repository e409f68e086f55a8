#pragma once
#include "engine/core/Math.h"

namespace engine {

/// Scene lighting: one directional light, a sky-to-ground ambient and distance fog.
/// Light colours are linear intensities; the fog colour is a display colour like the
/// camera's background, so a far object melts into the sky behind it.
struct RenderSettings {
    /// The direction the light travels (from the sun down onto the scene).
    Vec3 lightDirection = glm::normalize(Vec3(-0.45f, -1.f, 0.35f));
    Vec3 lightColor{1.05f, 0.98f, 0.9f};
    /// Ambient light on surfaces facing up and facing down; normals in between blend.
    Vec3 ambientSky{0.42f, 0.47f, 0.58f};
    Vec3 ambientGround{0.25f, 0.22f, 0.2f};
    bool fog = true;
    Vec3 fogColor{0.7f, 0.8f, 0.92f};
    /// Distances from the camera where the fog starts and where it hides everything.
    float fogStart = 60.f;
    float fogEnd = 260.f;
};

}  // namespace engine
