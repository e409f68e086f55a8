#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

/// An engine with every service in its null form (no window, no GPU, no sound card), as
/// the EngineAssembler makes it from BackendChoice::Headless, with no sources of input:
/// the short way for tests that press and step by hand. The saved settings live at
/// `settingsPath` ("" keeps them in memory). The wall clock follows the engine's own real
/// time, so runs repeat.
std::unique_ptr<Engine> MakeHeadlessEngine(uint64_t seed = 1, const std::string& settingsPath = "");

}  // namespace engine
