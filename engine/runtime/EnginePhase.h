#pragma once
#include <array>
#include <cstddef>

namespace engine {

/// The phases an assembled engine's systems come in. Every hook of a frame (gathering
/// input, physics steps, tweens, drawing, the end of the frame) runs the systems in this
/// order, so the order is part of the game's behaviour:
/// - Platform gathers the window's events and Input queues them first, so that
/// - Sources (scripted presses, the autopilot, the run director) press the touch zones
///   after the player's own input and before the interface reads them, in the same frame;
/// - Ui comes before Render: its Render hook fills the draw list the renderer draws;
/// - Physics, Tweens and Audio in between (audio places its listener on render);
/// - Store writes the saved settings once, at the end of any frame that changed them;
/// - Observers (the flight recorder, probes of tests) see each step and frame last.
enum class EnginePhase { Platform, Input, Sources, Ui, Physics, Tweens, Audio, Render, Store, Observers };

/// Every phase, in frame order.
inline constexpr std::array<EnginePhase, 10> kEnginePhases{
    EnginePhase::Platform, EnginePhase::Input,    EnginePhase::Sources, EnginePhase::Ui,
    EnginePhase::Physics,  EnginePhase::Tweens,   EnginePhase::Audio,   EnginePhase::Render,
    EnginePhase::Store,    EnginePhase::Observers};

/// The phase's name in lower case ("sources"), for messages.
const char* PhaseName(EnginePhase phase);

/// Whether systems of the caller's own (not a service of the engine) go in this phase.
constexpr bool TakesCallerSystems(EnginePhase phase) {
    return phase == EnginePhase::Sources || phase == EnginePhase::Observers;
}

}  // namespace engine
