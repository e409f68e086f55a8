#include "content/sounds/SceneMixer.h"

#include <algorithm>

#include "content/scene/Screens.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"

namespace content {

using Bus = engine::AudioSystem::Bus;

void SceneMixer::PlayCheer() {
    engine::AudioSource* s = _cheerSource.Get();
    if (!s || !_cheerClip) return;
    s->SetClip(_cheerClip);
    s->SetVolume(_cheerVolume);
    s->Play();
}

void SceneMixer::OnUpdate() {
    const game::GameManager* gm = game::GameManager::Instance;
    const bool finished = gm && gm->isGameFinished;
    if (finished && !_wasFinished) PlayCheer();
    _wasFinished = finished;

    auto* audio = GetEngine().FindSystem<engine::AudioSystem>();
    if (!audio) return;
    if (!GetEngine().FindWithTag(Screens::LOSE_PANEL_TAG)) {
        audio->SetBusGain(Bus::Cars, 1.f);
        return;
    }
    // Real time: the fade runs the same whatever the time scale.
    const float step = GetEngine().GetTime().UnscaledDeltaTime() / std::max(_duckSeconds, 1e-3f);
    audio->SetBusGain(Bus::Cars, audio->BusGain(Bus::Cars) - step);
}

}  // namespace content
