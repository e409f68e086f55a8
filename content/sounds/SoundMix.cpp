/*
 * Makes car sources spatial and picks their bus: the fading one for running sounds, Master
 * otherwise.
 */
#include "content/sounds/SoundMix.h"

namespace content::SoundMix {

void SetUpCarSource(engine::AudioSource& source, bool running) {
    source.SetSpatial(true, kCarDistances);
    source.SetBus(running ? kCarBus : engine::AudioSystem::Bus::Master);
}

}  // namespace content::SoundMix
