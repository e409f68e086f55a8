#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

/// No device: voices are numbers and every call is accepted and forgotten. The sources
/// keep their own state, so nothing else is needed for a headless run.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool IsSilent() const override { return true; }
    Handle CreateSource() override { return ++_next; }
    void DestroySource(Handle) override {}
    void SetClip(Handle, const AudioClipPtr&) override {}
    void SetVolume(Handle, float) override {}
    void SetPitch(Handle, float) override {}
    void SetLoop(Handle, bool) override {}
    void Play(Handle) override {}
    void Stop(Handle) override {}
    void Pause(Handle) override {}
    void Resume(Handle) override {}
    void SetMasterVolume(float) override {}

private:
    Handle _next = 0;
};

}  // namespace engine
