#pragma once

namespace engine {

/// Surface of a collider. Two touching colliders use the average of their frictions
/// and the average of their bouncinesses.
struct PhysicsMaterial {
    float friction = 0.6f;   ///< 0 slides freely; the default is the engine's default surface
    float bounciness = 0.f;  ///< 0 no bounce, 1 keeps the full normal speed
    bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace engine
