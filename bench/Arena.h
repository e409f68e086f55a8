#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace bench {

/// A synthetic race for scaling: `bots` bots built by the game's CarFactory in a block of
/// lanes heading north, `posts` grapple posts on a square grid over the same ground (built
/// as the level scene builds its posts), a game manager with the race on, no player. Bots
/// hook posts, drift round them and drive on as in a level; there are no walls.
class Arena {
public:
    Arena(int bots, int posts);
    ~Arena();

    void Frame() { _engine->Frame(1.0 / 60.0); }
    engine::Engine& GetEngine() { return *_engine; }

private:
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace bench
