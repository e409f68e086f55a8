/*
 * Opens the backend for the chosen device and builds an audio system around the result, even when
 * that is nothing.
 */
#include "engine/runtime/AudioDevice.h"

#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioSystem> MakeAudioSystem(BackendChoice::Audio device) {
    std::unique_ptr<AudioBackend> backend;
    if (device == BackendChoice::Audio::Device) {
        backend = OpenOpenAlBackend();
        if (!backend) LogInfo("audio: no sound device could be opened; the game runs silent");
    } else if (device == BackendChoice::Audio::Loopback) {
        backend = OpenOpenAlLoopback(AudioSystem::kRecordRate);
        if (!backend) LogInfo("audio: OpenAL Soft's loopback device is missing; the game runs silent");
    }
    // The backend is null here for the Null choice and after a failed open alike.
    return std::make_unique<AudioSystem>(std::move(backend), &OpenOpenAlLoopback);
}

}  // namespace engine
