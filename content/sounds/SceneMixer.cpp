#include "content/sounds/SceneMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/core/EventManager.h"

namespace content {

using Bus = engine::AudioSystem::Bus;

void SceneMixer::OnEnable() {
    game::EventManager::AddShowLoseDialog(engine::Delegate::Bind<&SceneMixer::DuckCars>(this));
    game::EventManager::AddShowCrackers(engine::Delegate::Bind<&SceneMixer::PlayCheer>(this));
}

void SceneMixer::OnDisable() {
    game::EventManager::RemoveShowLoseDialog(engine::Delegate::Bind<&SceneMixer::DuckCars>(this));
    game::EventManager::RemoveShowCrackers(engine::Delegate::Bind<&SceneMixer::PlayCheer>(this));
}

void SceneMixer::DuckCars() {
    _ducking = true;
}

void SceneMixer::PlayCheer() {
    engine::AudioSource* s = _cheerSource.Get();
    if (!s || !_cheerClip) return;
    s->SetClip(_cheerClip);
    s->SetVolume(_cheerVolume);
    s->Play();
}

void SceneMixer::OnUpdate() {
    auto* audio = GetEngine().FindSystem<engine::AudioSystem>();
    if (!audio) return;
    // A new scene (a restart, the next level) brings its cars back at full volume.
    const int loads = GetEngine().Scenes().LoadsCompleted();
    if (loads != _loads) {
        _loads = loads;
        _ducking = false;
        audio->SetBusGain(Bus::Cars, 1.f);
    }
    if (!_ducking) return;
    // Real time: the fade runs the same whatever the time scale.
    const float step = GetEngine().GetTime().UnscaledDeltaTime() / std::max(_duckSeconds, 1e-3f);
    audio->SetBusGain(Bus::Cars, audio->BusGain(Bus::Cars) - step);
}

}  // namespace content
