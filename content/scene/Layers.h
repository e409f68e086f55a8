#pragma once

namespace engine {
class PhysicsWorld;
}

namespace content {

/// Collision layers of the game's scenes and which of them meet. Ray casts ignore
/// layer 2, and the hook rays see only layer 3.
struct Layers {
    static constexpr int WORLD = 0;   ///< walls, loose wreck pieces
    static constexpr int GROUND = 1;  ///< the ground: cars and wreck pieces stand on it, sensors never see it
    static constexpr int PLAYER_TRIGGERS =
        2;                            ///< waypoints, finish line, hints: only the player's car meets them
    static constexpr int POSTS = 3;   ///< grapple posts: hit by hook rays, touched by nothing
    static constexpr int PLAYER = 8;  ///< the player's car
    static constexpr int BOTS = 9;
    static constexpr int HOOKS = 10;         ///< every hook: meets only the bots
    static constexpr int ACTIVE_WALLS = 12;  ///< walls that arm themselves: cars and crash sensors
    static constexpr int SENSORS = 13;       ///< crash sensors below each car: walls only

    /// Sets the layer collision matrix of the game: everything off but the pairs above.
    static void Apply(engine::PhysicsWorld& physics);
};

}  // namespace content
