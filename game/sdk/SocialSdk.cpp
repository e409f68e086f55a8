/*
 * Records a start of the SDK and runs the completion callback before Init returns.
 */
#include "game/sdk/SocialSdk.h"

#include "engine/platform/Platform.h"

namespace game {

void SocialSdk::Init(engine::Platform* host, const Settings& settings, const char* /*authResponse*/,
                     InitCallback onInitComplete, VisibilityCallback onVisibility) {
    ++_inits;
    // Completion is reported even when this ends up false, so onInitComplete has to check
    // IsInitialized itself.
    _initialized = !_failInit && !settings.appId.empty();
    if (host && onVisibility) host->AddVisibilityCallback(std::move(onVisibility));
    if (onInitComplete) onInitComplete();
}

void SocialSdk::Reset() {
    _initialized = false;
    _failInit = false;
    _inits = 0;
    _activations = 0;
}

}  // namespace game
