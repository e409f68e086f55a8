/*
 * Makes a windowless engine in one call, using a temporary assembler that takes no sources or
 * observers.
 */
#include "engine/runtime/Headless.h"

#include "engine/runtime/EngineAssembler.h"

namespace engine {

std::unique_ptr<Engine> MakeHeadlessEngine(uint64_t seed, const std::string& settingsPath) {
    std::string error;  // null services always start
    return EngineAssembler(BackendChoice::Headless(settingsPath), seed).BuildEngine(error);
}

}  // namespace engine
