#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/BackendChoice.h"

namespace engine {

/// The audio system on the chosen device: the null one, the sound card (silent, with one
/// line saying so, when none opens; OpenAL Soft does not fall through to another driver),
/// or OpenAL Soft's loopback device. Any of them can switch to the loopback device for a
/// recording.
std::unique_ptr<AudioSystem> MakeAudioSystem(BackendChoice::Audio device);

}  // namespace engine
