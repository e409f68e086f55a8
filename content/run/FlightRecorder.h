#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "game/core/EventManager.h"

namespace content {

/// The flight recorder: one JSON line per physics step with the race flags, the coins,
/// the hub events raised since the previous line and the state of every car. Add it
/// after the physics world, so each line describes the step just simulated.
class FlightRecorder : public engine::System {
public:
    /// Writes to `path`; false when the file cannot be opened.
    bool Open(const std::string& path);
    ~FlightRecorder() override;
    /// Writes out what is buffered and closes the file; false when any write failed (a
    /// full disk, say), with the reason in WriteError().
    bool Close();
    const std::string& WriteError() const { return _writeError; }

    void PhysicsStep(engine::Engine& engine, float dt) override;
    long long Steps() const { return _step; }

    /// One line for the current state (without the trailing newline).
    std::string Line(engine::Engine& engine, double time);

private:
    static void OnEvent(game::EventManager::Event e, void* self);
    std::FILE* _file = nullptr;
    long long _step = 0;
    std::string _writeError;
    std::vector<game::EventManager::Event> _events;
};

}  // namespace content
