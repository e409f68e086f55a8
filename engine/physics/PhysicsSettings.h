#pragma once
#include <cstddef>

namespace engine {

/// The room the physics world makes before anything joins it, so that a scene's load and
/// its busiest steps do not grow a list in the middle of play. Capacities only: a world
/// that outgrows them keeps working and allocates. Given when the world is made; the
/// defaults hold a level of about a dozen cars with their hooks, walls and triggers.
struct PhysicsSettings {
    /// Colliders (and the bodies and moved transforms among them) the lists hold at first.
    size_t colliders = 1024;
    /// Collider records kept ready for colliders that join in the middle of play (a
    /// hook's at its first throw); refilled between steps once three quarters are used.
    size_t spareRecords = 32;
    /// Touching pairs the contact lists hold at first.
    size_t contacts = 512;
};

}  // namespace engine
