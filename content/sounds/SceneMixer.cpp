/*
 * Each frame, turns the game manager's finished flag into a single cheer, then sets the car bus's
 * gain by whether the lose panel exists.
 */
#include "content/sounds/SceneMixer.h"

#include <algorithm>

#include "content/scene/Screens.h"
#include "content/sounds/SoundMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"

namespace content {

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
    // Fires only on the change from false to true. A missing manager counts as unfinished, so the
    // next finish cheers again.
    if (finished && !_wasFinished) PlayCheer();
    _wasFinished = finished;

    auto* audio = GetEngine().FindSystem<engine::AudioSystem>();
    if (!audio) return;
    if (!GetEngine().FindWithTag(Screens::LOSE_PANEL_TAG)) {
        audio->SetBusGain(SoundMix::kCarBus, 1.f);
        return;
    }
    // Real time: the fade runs the same whatever the time scale.
    const float step = GetEngine().GetTime().UnscaledDeltaTime() / std::max(_duckSeconds, 1e-3f);
    // With the default 0.4 s, a 0.02 s frame takes off 0.05: twenty frames from full to silent.
    audio->SetBusGain(SoundMix::kCarBus, audio->BusGain(SoundMix::kCarBus) - step);
}

}  // namespace content
