#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// One step of building a scene: creates objects and components.
using SceneStep = std::function<void(Engine&)>;

/// Progress of an asynchronous scene load.
struct AsyncLoad {
    float progress = 0.f;  ///< steps done ÷ steps, in [0, 1]
    bool isDone = false;   ///< the new scene has been activated
};

/// Scenes registered by name with their builder steps. Loads replace the active scene:
/// every object not kept across loads is destroyed (its destroy callbacks run), then the
/// new scene's objects get their create callbacks, then their start callbacks.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : _engine(engine) {}

    void Register(const std::string& name, std::vector<SceneStep> steps);
    bool Has(const std::string& name) const { return _scenes.count(name) != 0; }
    /// Single-scene load, taking effect after the current frame. False for an unknown name.
    bool Load(const std::string& name);
    /// Asynchronous load: one builder step per frame; the scene activates once all are done.
    /// Null for an unknown name.
    std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
    /// Name of the active scene ("" before the first load).
    const std::string& ActiveSceneName() const { return _active; }
    /// Ends of frames at which scenes were activated (for tests and tools).
    int LoadsCompleted() const { return _loadsCompleted; }

private:
    friend class Engine;
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncLoad> async;  // null for an immediate load
        size_t stepsDone = 0;
        int sceneId = 0;
    };
    /// Called by the engine at the end of each frame.
    void Process();
    void Activate(Pending& p);

    Engine& _engine;
    std::map<std::string, std::vector<SceneStep>> _scenes;
    std::string _active;
    std::unique_ptr<Pending> _pending;
    int _loadsCompleted = 0;
};

}  // namespace engine
