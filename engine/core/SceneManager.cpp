/*
 * Replaces the active scene with one built from registered steps. Load and LoadAsync only record a
 * request; Process carries it out at the end of a frame, running all steps at once for Load or one
 * per call for LoadAsync. Activate then makes the new scene current and wakes its objects.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
int g_nextSceneId = 2;  // 1 is the scene that exists before the first load
}

void SceneManager::Register(const std::string& name, std::vector<SceneStep> steps) {
    _scenes[name] = std::move(steps);
}

bool SceneManager::Load(const std::string& name) {
    if (!Has(name)) return false;
    // The id passed to DestroyScene is the scene to keep. An AsyncLoad handed out for the replaced
    // request never reaches isDone.
    if (_pending) _engine.DestroyScene(_engine._activeSceneId);  // drop a half-built earlier load
    _pending = std::make_unique<Pending>(Pending{name, nullptr, 0, g_nextSceneId++});
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(const std::string& name) {
    if (!Has(name)) return nullptr;
    if (_pending) _engine.DestroyScene(_engine._activeSceneId);
    auto op = std::make_shared<AsyncLoad>();
    _pending = std::make_unique<Pending>(Pending{name, op, 0, g_nextSceneId++});
    return op;
}

void SceneManager::Process() {
    if (!_pending) return;
    Pending& p = *_pending;
    const auto& steps = _scenes[p.name];
    if (!p.async) {
        // The old scene goes first, so the new one is built into an empty world.
        _engine.DestroyScene(p.sceneId);
        _engine._buildSceneId = p.sceneId;
        for (const SceneStep& step : steps) step(_engine);
        _engine._buildSceneId = 0;
        p.stepsDone = steps.size();
    } else if (p.stepsDone < steps.size()) {
        _engine._buildSceneId = p.sceneId;
        steps[p.stepsDone](_engine);
        _engine._buildSceneId = 0;
        ++p.stepsDone;
        p.async->progress = static_cast<float>(p.stepsDone) / static_cast<float>(steps.size());
    }
    // A scene without steps gets here on its first Process call.
    if (p.stepsDone >= steps.size()) {
        // Emptying _pending first lets a callback run by Activate request another load without
        // losing it.
        std::unique_ptr<Pending> done = std::move(_pending);
        Activate(*done);
    }
}

void SceneManager::Activate(Pending& p) {
    // For an asynchronous load the old scene goes only here, having lived on beside the build.
    _engine.DestroyScene(p.sceneId);
    _engine._activeSceneId = p.sceneId;
    _active = p.name;
    // Wake in creation order: every create callback of the scene runs before any start.
    std::vector<GameObject*> objects;
    for (auto& o : _engine._objects)
        if (o->_sceneId == p.sceneId && o->_dormant) objects.push_back(o.get());
    // Clear every flag before the first Wake, so no create callback meets a dormant object of its
    // own scene.
    for (GameObject* o : objects) o->_dormant = false;
    // A callback may destroy an object later in the list; its token outlives it and tells the loop
    // to skip that pointer.
    std::vector<LifeTokenPtr> tokens;
    tokens.reserve(objects.size());
    for (GameObject* o : objects) tokens.push_back(o->Token());
    for (size_t i = 0; i < objects.size(); ++i)
        if (tokens[i]->alive) _engine.Wake(*objects[i]);
    if (p.async) {
        p.async->progress = 1.f;
        p.async->isDone = true;
    }
    _engine.MakeRoomForTags();
    ++_loadsCompleted;
}

}  // namespace engine
