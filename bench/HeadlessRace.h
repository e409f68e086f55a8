#pragma once
#include <cstdint>
#include <memory>

#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"

namespace content {
class RunDirector;
}
namespace engine {
class PhysicsWorld;
}

namespace bench {

/// The game as `tether --headless --autoplay --level N` plays it, in this process: the
/// same systems in the same order, the autopilot, the run director pressing start, the
/// settings kept in memory. Resets the game's globals first, so races can follow each other.
class HeadlessRace {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRace(int level, uint64_t seed = 1);
    ~HeadlessRace();

    /// One frame of the fixed frame time.
    void Frame() { _engine->Frame(kFrameSeconds); }
    /// The race is on: the start button has been pressed and no dialog ended it yet.
    bool Playing() const;
    /// The run director has ended the run (finish, crash or timeout).
    bool Done() const;
    /// Runs frames until the race is on; false if the run ended first.
    bool RunToStart(int maxFrames = 3600);

    engine::Engine& GetEngine() { return *_engine; }
    engine::PhysicsWorld& Physics() { return *_physics; }

private:
    content::LevelSet _levels;
    std::unique_ptr<engine::Engine> _engine;
    content::RunDirector* _director = nullptr;
    engine::PhysicsWorld* _physics = nullptr;
};

}  // namespace bench
