/*
 * Sets which collision layers meet by clearing the whole matrix and then enabling a short list of
 * pairs. Clearing must come first, or it would wipe the list; a layer in no pair, such as POSTS,
 * touches nothing.
 */
#include "content/scene/Layers.h"

#include "engine/physics/PhysicsWorld.h"

namespace content {

void Layers::Apply(engine::PhysicsWorld& physics) {
    // Starting b at a visits each unordered pair once, a layer with itself included.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, false);
    const int pairs[][2] = {
        {WORLD, WORLD},          {WORLD, PLAYER},  {WORLD, BOTS},  {WORLD, SENSORS},
        {GROUND, WORLD},         {GROUND, PLAYER}, {GROUND, BOTS}, {PLAYER_TRIGGERS, PLAYER},
        {PLAYER, BOTS},          {BOTS, BOTS},     {HOOKS, BOTS},  {ACTIVE_WALLS, PLAYER},
        {ACTIVE_WALLS, SENSORS},
    };
    for (auto& p : pairs) physics.SetLayerCollision(p[0], p[1], true);
}

}  // namespace content
