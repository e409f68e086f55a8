#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Opens OpenAL Soft's default device once. Null when there is no device or no context
/// (OpenAL Soft does not fall through to another driver when the default one fails).
std::unique_ptr<AudioBackend> OpenOpenAlBackend();

}  // namespace engine
