#include "engine/runtime/internal/AudioLink.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace engine {

void LinkAudio(Engine& engine) {
    auto* audio = engine.FindSystem<AudioSystem>();
    if (!audio) return;
    Engine* e = &engine;
    audio->SetListenerQuery([e](Mat4& world) {
        Camera* camera = Camera::Main(*e);
        if (!camera) return false;
        world = camera->LensWorld(camera->GetTransform().LocalToWorld());
        return true;
    });
    // The platform keeps its callbacks for the whole run, and the engine owns both, so the
    // audio system outlives every call.
    if (auto* platform = engine.FindSystem<Platform>())
        platform->AddVisibilityCallback([audio](bool visible) { audio->SetPaused(!visible); });
}

}  // namespace engine
