#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

/// The engine context: owns every object, the systems, time, random numbers, the wall
/// clock, the scenes and the routines, and runs the frame loop. Frame order:
/// input → start callbacks due → physics steps (each: physics-step callbacks, one
/// simulation step, contact callbacks) → frame callbacks → routines whose wait is over →
/// tweens → after-frame callbacks → render → end-of-frame destruction → pending scene load.
class Engine {
public:
    /// `seed` seeds the random generator; the clock follows the engine's real time
    /// until SetClock replaces it.
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    const Clock& GetClock() const { return *_clock; }
    void SetClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }
    SceneManager& Scenes() { return _scenes; }

    // --- objects ---------------------------------------------------------------
    /// A new object at the origin, below `parent` when given. At run time it is live at
    /// once; while a scene or a template is being built it wakes with that scene or tree.
    GameObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    /// Copies a template: builds a fresh tree and wakes it as a whole, so every component
    /// has its fields set before its create callback runs.
    GameObject& Instantiate(const Template& t);
    /// Marks an object and its descendants for destruction at the end of the frame.
    void Destroy(GameObject& object);
    /// Keeps a top-level object (and its descendants) alive across scene loads.
    void KeepAcrossLoads(GameObject& object);
    /// The first active object with the tag, in creation order, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object with the tag, in creation order.
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    size_t ObjectCount() const { return _objects.size(); }
    /// Hands over the transforms a setter has changed since the last call, each once, in
    /// the order of their first change (`out` is cleared first); one that lies below
    /// another in the list is left out, since what lies below a changed transform has
    /// changed too. The physics world takes them between steps, so what it writes before a
    /// ray cast grows with what moved, not with everything in the world. Destroyed
    /// transforms are left out.
    void TakeTouchedTransforms(std::vector<Transform*>& out);
    /// Room kept for that list here and by its taker: a level's moving objects fit.
    static constexpr size_t kFirstTouched = 4096;

    // --- systems ---------------------------------------------------------------
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systems.push_back(std::move(system));
        _systemLookups.clear();
        return ref;
    }
    /// The systems, in the order every hook of a frame runs them.
    size_t SystemCount() const { return _systems.size(); }
    System& SystemAt(size_t index) const { return *_systems.at(index); }
    /// The first system of type T, or null. Components ask every frame; each type is
    /// looked up once and remembered until the next AddSystem.
    template <class T>
    T* FindSystem() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [t, s] : _systemLookups)
            if (t == type) return static_cast<T*>(s);
        T* found = nullptr;
        for (auto& s : _systems)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        _systemLookups.emplace_back(type, found);
        return found;
    }

    // --- routines --------------------------------------------------------------
    void StartRoutine(GameObject& owner, Routine routine);
    void StopRoutines(GameObject& owner);
    size_t RoutineCount() const;

    // --- loop ------------------------------------------------------------------
    /// Runs one frame of `realDt` seconds (capped at 0.1 s, then scaled).
    void Frame(double realDt);
    /// Destroys every object, persistent ones too, running their destroy callbacks.
    void Shutdown();
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend struct WaitSeconds;
    friend struct WaitFrame;
    struct RoutineEntry;
    enum class Phase { FixedUpdate, Update, LateUpdate };

    void Wake(GameObject& object);
    void OnBecameActive(GameObject& object);
    void OnBecameInactive(GameObject& object);
    /// Calls `visit` on each child the object has at the call, even if callbacks re-parent.
    template <class Visit>
    void ForEachChildAsNow(const GameObject& object, Visit&& visit);
    void AttachComponent(GameObject& object, Component& component);
    void RunPendingStarts();
    void Dispatch(Phase phase);
    void ResumeRoutines();
    void CompactRoutines();
    void ProcessDestruction();
    void DestroyNow(GameObject& object);
    bool IsPersistent(const GameObject& object) const;
    bool Findable(const GameObject& object) const;
    void DestroyScene(int keepSceneId);
    void NotifyReparented(GameObject& object);
    void EraseDeadObjects();
    static bool CallbackBefore(const Component* a, uint64_t id, uint32_t index);
    void MergeNewCallbacks();
    void Retag(GameObject& object, const std::string& oldTag);
    void Untag(GameObject& object);
    /// Room in every tag's list for as many objects again, made when a scene has loaded,
    /// so that objects tagged in play (a wall that arms itself) do not grow a list.
    void MakeRoomForTags();

    Time _time;
    Random _random;
    std::unique_ptr<Clock> _clock;
    SceneManager _scenes;
    std::vector<std::unique_ptr<System>> _systems;
    // FindSystem's answers, as (type asked for, system or null).
    mutable std::vector<std::pair<const std::type_info*, System*>> _systemLookups;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    // The components that override each frame callback, in the order the frame calls them
    // (object creation, then place on the object); new ones wait in _newCallbacks until
    // the next dispatch. _callbackListsVersion changes whenever entries leave the lists.
    std::vector<Component*> _callbackLists[3];
    std::vector<Component*> _newCallbacks;
    uint64_t _callbackListsVersion = 0;
    // Objects by tag, in creation order; untagged objects are not listed.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t kTagRoom = 8;
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> _tagged;
    std::vector<GameObject*> _toDestroy;
    std::vector<Transform*> _touched;  // see TakeTouchedTransforms; null where one was destroyed
    std::vector<std::pair<LifeTokenPtr, Component*>> _pendingStarts;
    std::vector<std::pair<LifeTokenPtr, Component*>> _startsRunning;  // RunPendingStarts' batch
    std::vector<GameObject*> _childStack;  // children being switched on or off, all depths
    std::vector<RoutineEntry> _routines;
    uint64_t _nextId = 1;
    int _activeSceneId = 1;
    int _buildSceneId = 0;   // non-zero while a scene's builder step runs
    int _templateDepth = 0;  // > 0 while a template is being built
    bool _quit = false;
    bool _shuttingDown = false;
};

}  // namespace engine
