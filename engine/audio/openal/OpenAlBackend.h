#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Opens OpenAL Soft's default device once. Null when there is no device or no context
/// (OpenAL Soft does not fall through to another driver when the default one fails).
std::unique_ptr<AudioBackend> OpenOpenAlBackend();

/// OpenAL Soft's loopback device (ALC_SOFT_loopback): the same mixer with no sound card,
/// rendering 16-bit stereo at `sampleRate` when asked. Null without the extension.
std::unique_ptr<AudioBackend> OpenOpenAlLoopback(int sampleRate);

}  // namespace engine
