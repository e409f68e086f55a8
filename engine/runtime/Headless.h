#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

/// Adds the systems that come before anything that injects input: the platform (a
/// null one here) and the input queue. Tests and the autopilot add their own input
/// sources after this and before AddWorldSystems.
void AddHeadlessInputSystems(Engine& engine);

/// Adds the interface toolkit, physics, tweens, audio (null), the renderer (null) and the
/// saved-settings store at `settingsPath` ("" keeps the settings in memory), in frame
/// order, and points the renderer at physics for interpolated poses.
void AddHeadlessWorldSystems(Engine& engine, const std::string& settingsPath = "");

/// An engine with every system in its headless form: no window, no GPU, no sound card.
/// The wall clock follows the engine's own real time, so runs repeat.
std::unique_ptr<Engine> MakeHeadlessEngine(uint64_t seed = 1, const std::string& settingsPath = "");

}  // namespace engine
