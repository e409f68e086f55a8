#pragma once
#include <functional>
#include <string>

namespace engine {
class Platform;
}

namespace game {

/// Stand-in for the social-network SDK: it links nothing and reaches no network. It keeps
/// the visibility callback it is given with the engine's platform service, which lives for
/// the whole run, so the callback outlives whatever component handed it over.
class SocialSdk {
public:
    /// The application's SDK settings.
    struct Settings {
        std::string appId = "tether";
        std::string clientToken = "offline";
        bool cookie = true;
        bool logging = false;
        bool status = true;
        bool xfbml = false;
        bool frictionlessRequests = true;
    };
    using InitCallback = void (*)();
    using VisibilityCallback = std::function<void(bool shown)>;

    static bool IsInitialized() { return _initialized; }
    /// Initialises and then calls `onInitComplete` at once. `onVisibility` goes to `host`
    /// (null: no platform, the callback is dropped). `authResponse` may be null.
    static void Init(engine::Platform* host, const Settings& settings, const char* authResponse,
                     InitCallback onInitComplete, VisibilityCallback onVisibility);
    static void ActivateApp() { ++_activations; }

    static int InitCount() { return _inits; }
    static int ActivateCount() { return _activations; }
    /// Makes the next initialisations fail (tests of the failure notice).
    static void SetFailInit(bool fail) { _failInit = fail; }
    /// Forgets every call; test set-up calls it.
    static void Reset();

private:
    static inline bool _initialized = false;
    static inline bool _failInit = false;
    static inline int _inits = 0;
    static inline int _activations = 0;
};

}  // namespace game
