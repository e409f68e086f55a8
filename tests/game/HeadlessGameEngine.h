#pragma once
// A headless engine with the services the loading, audio, effects and screen tests use,
// and the resets every such test runs first.
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Headless.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace tether::test {

constexpr double kFrame = 1.0 / 60.0;

inline void ResetGlobals() {
    game::EventManager::Reset();
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
}

/// Every system in its headless form, the settings kept in memory.
inline std::unique_ptr<engine::Engine> MakeEngine(uint64_t seed = 1) {
    return engine::MakeHeadlessEngine(seed, "");
}

inline engine::SettingsStore& Store(engine::Engine& e) {
    return *e.FindSystem<engine::SettingsStore>();
}

/// A GameManager on an object of its own (it reads the store on creation).
inline game::GameManager& AddGameManager(engine::Engine& e) {
    return e.CreateObject("GameManager").AddComponent<game::GameManager>();
}

}  // namespace tether::test
