/*
 * Assembles the game with its headless backend inside the calling process and steps it one frame
 * at a time. The constructor wires autopilot, director, systems and scenes together, then asks for
 * the boot scene; frames run only when the caller asks. RunToStart() steps until Playing() holds,
 * and both consult the director through Done().
 */
#include "bench/HeadlessRace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/run/Autopilot.h"
#include "content/run/RunDirector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembler.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/sdk/SocialSdk.h"

namespace bench {

HeadlessRace::HeadlessRace(int level, uint64_t seed) {
    game::EventManager::Reset();
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
    game::SocialSdk::Reset();

    std::string error;
    // A failed load ends the whole bench process with status 1, so no caller gets a half-built
    // race.
    if (!content::LoadShippedLevels(_levels, error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    content::RunDirector::Config run;
    run.pressStart = true;
    run.endOnDialogs = true;

    engine::EngineAssembler assembler(engine::BackendChoice::Headless(), seed);
    auto& pilot = assembler.AddSource(std::make_unique<content::Autopilot>());
    _director = &assembler.AddSource(std::make_unique<content::RunDirector>(run));
    _engine = assembler.BuildEngine(error);
    if (auto* render = _engine->FindSystem<engine::RenderSystem>()) render->SetUnseen(true);  // as --headless
    _physics = _engine->FindSystem<engine::PhysicsWorld>();
    _engine->FindSystem<engine::SettingsStore>()->SetOverride(game::Constants::PrefsTags::CURRENT_LEVEL,
                                                              level);

    content::RegisterGameScenes(*_engine, _levels);
    pilot.SetLevels(_levels);
    _engine->Scenes().Load("Boot");
}

HeadlessRace::~HeadlessRace() {
    // The engine goes first, while the game's globals still exist. Left to member destruction, it
    // would go after the resets below.
    _engine.reset();
    game::EventManager::Reset();
    game::GameManager::ResetInstance();
    game::SoundManager::ResetInstance();
    game::SocialSdk::Reset();
}

bool HeadlessRace::Playing() const {
    // A null instance counts as not playing.
    const game::GameManager* gm = game::GameManager::Instance;
    return gm && gm->isGamePlaying && !Done();
}

bool HeadlessRace::Done() const {
    return _director->Done();
}

// The default 3600 frames at 1/60 s give up after 60 game seconds; running out also returns false.
bool HeadlessRace::RunToStart(int maxFrames) {
    for (int i = 0; i < maxFrames && !Playing(); ++i) {
        if (Done()) return false;
        Frame();
    }
    return Playing();
}

}  // namespace bench
