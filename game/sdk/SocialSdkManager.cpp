#include "game/sdk/SocialSdkManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/sdk/SocialSdk.h"

namespace game {

void SocialSdkManager::OnCreate() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    // The callback holds the engine, not this component: the SDK keeps it for the whole
    // run, long after the scene that started the SDK is gone.
    engine::Engine* eng = &GetEngine();
    SocialSdk::Init(eng->FindSystem<engine::Platform>(), SocialSdk::Settings{}, nullptr, &OnInitComplete,
                    [eng](bool shown) { eng->GetTime().SetTimeScale(shown ? 1.f : 0.f); });
}

void SocialSdkManager::OnInitComplete() {
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        engine::LogWarning("the social SDK failed to initialise");
}

}  // namespace game
