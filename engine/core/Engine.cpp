/*
 * Keeps the game objects and drives them frame by frame: starts, fixed steps, updates, routines,
 * late updates, rendering, then destruction and scene changes. Ids rise with creation, and the
 * object list, tag buckets and callback lists keep that order, so calls come in a repeatable
 * order. Destruction goes in stages: Destroy marks and queues, DestroyNow sends the last callbacks
 * and ends the life token, EraseDeadObjects frees the memory. Pending starts and routines hold
 * their owner's token and test it before they touch the owner. Callbacks may create, move or
 * switch objects, so the loops around them work by index or on a snapshot.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

// One started coroutine. The entry owns the handle; stopping or finishing only sets a flag, and
// CompactRoutines destroys the coroutine later, when it is not on the call stack.
struct Engine::RoutineEntry {
    Routine::Handle handle;
    GameObject* owner = nullptr;
    // Tested before `owner`, which may point to a freed object by the time the routine is due.
    LifeTokenPtr token;
    bool cancelled = false;
    // Set while the body is executing: such a routine must be neither resumed again nor destroyed.
    bool running = false;
    bool done = false;
};

// The due time is in scaled game time, so the wait stretches with slow motion. The frame number
// makes even a wait of zero seconds last until a later frame.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.engine->_time._time + static_cast<double>(seconds);
    p.suspendFrame = p.engine->_time._frame;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    // Already due by time; the frame number alone holds the routine back until the next frame.
    p.resumeAt = p.engine->_time._time;
    p.suspendFrame = p.engine->_time._frame;
}

Engine::Engine(uint64_t seed) : _random(seed), _scenes(*this) {
    // The default clock follows the engine's own unscaled time. It captures `this`, so the engine
    // must stay at one address while the clock is in use.
    _clock = std::make_unique<FunctionClock>([this] { return _time.RealTime(); });
    // Room from the start for what a race keeps running and switches: no first-use growth
    // in the middle of one.
    _routines.reserve(256);
    _childStack.reserve(64);
    _touched.reserve(kFirstTouched);
}

Engine::~Engine() {
    // Runs while the members still exist, because the destroy callbacks can reach objects, systems
    // and scenes through the engine.
    Shutdown();
}

// --- objects -------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), _nextId++));
    GameObject& o = *owned;
    o._sceneId = _buildSceneId ? _buildSceneId : _activeSceneId;
    // A dormant object gets no callbacks and is not found by tag. Objects made while a scene or
    // template is being built stay so until the whole set is ready.
    o._dormant = _buildSceneId != 0 || _templateDepth > 0;
    _objects.push_back(std::move(owned));
    if (parent) {
        o.transform._parent = parent;
        parent->_children.push_back(&o.transform);
        // A parent overrides the defaults above: a child of a dormant object is dormant too, and
        // it belongs to its parent's scene whichever scene is active.
        if (parent->Object()._dormant) o._dormant = true;
        o._sceneId = parent->Object()._sceneId;
    }
    return o;
}

// Builds the template's objects dormant, then wakes them together. Only the outermost call outside
// a scene build does the waking; a nested template is woken by the call around it.
GameObject& Engine::Instantiate(const Template& t) {
    size_t mark = _objects.size();
    ++_templateDepth;
    GameObject& root = t.build(*this);
    --_templateDepth;
    if (_templateDepth == 0 && _buildSceneId == 0) {
        // The end is fixed before any callback runs: objects created by the woken ones land behind
        // it and are not part of this template.
        size_t end = _objects.size();
        // All flags are cleared before the first wake, so a create callback can already find its
        // siblings by tag.
        for (size_t i = mark; i < end; ++i) _objects[i]->_dormant = false;
        for (size_t i = mark; i < end; ++i) Wake(*_objects[i]);
    }
    return root;
}

// Marks the whole subtree, so that searches skip it at once, but queues only the root, since
// DestroyNow gathers the children itself. The objects stay alive until ProcessDestruction. A
// second request, or one for a child of a marked object, does nothing.
void Engine::Destroy(GameObject& object) {
    if (object._pendingDestroy) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_pendingDestroy = true;
        for (Transform* c : o->transform.Children()) stack.push_back(&c->Object());
    }
    _toDestroy.push_back(&object);
}

void Engine::KeepAcrossLoads(GameObject& object) {
    object._persistent = true;
}

// Persistence is inherited: one kept ancestor is enough to keep an object.
bool Engine::IsPersistent(const GameObject& object) const {
    for (const Transform* t = &object.transform; t; t = t->Parent())
        if (t->Object()._persistent) return true;
    return false;
}

bool Engine::Findable(const GameObject& o) const {
    return !o._dormant && !o._pendingDestroy && o.ActiveInHierarchy();
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // Untagged objects are in no bucket, so this search has to walk all objects.
    if (tag == GameObject::kUntagged) {
        for (auto& o : _objects)
            if (o->_tag == tag && Findable(*o)) return o.get();
        return nullptr;
    }
    auto it = _tagged.find(tag);
    if (it == _tagged.end()) return nullptr;
    // Buckets are in id order, so the oldest findable object wins.
    for (GameObject* o : it->second)
        if (Findable(*o)) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag == GameObject::kUntagged) {
        for (auto& o : _objects)
            if (o->_tag == tag && Findable(*o)) out.push_back(o.get());
        return out;
    }
    auto it = _tagged.find(tag);
    if (it == _tagged.end()) return out;
    for (GameObject* o : it->second)
        if (Findable(*o)) out.push_back(o);
    return out;
}

// Buckets stay in creation order, which is id order.
void Engine::Retag(GameObject& object, const std::string& oldTag) {
    // Expects the new tag to be in `_tag` already, with the old one passed in. A dead object must
    // not enter a bucket again, as its memory is about to be freed.
    if (!object._token->alive) return;
    if (oldTag != GameObject::kUntagged) {
        auto it = _tagged.find(oldTag);
        if (it != _tagged.end()) std::erase(it->second, &object);
    }
    if (object._tag == GameObject::kUntagged) return;
    auto& bucket = _tagged[object._tag];
    // Finds the place by id: an object with id 5 goes between 3 and 9, even when it is tagged long
    // after 9 was.
    auto at = std::upper_bound(bucket.begin(), bucket.end(), object._id,
                               [](uint64_t id, const GameObject* o) { return id < o->_id; });
    bucket.insert(at, &object);
}

void Engine::MakeRoomForTags() {
    // A bucket of 10 gets room for 20 plus kTagRoom, so tagging more objects later need not
    // reallocate it.
    for (auto& [tag, bucket] : _tagged) bucket.reserve(2 * bucket.size() + kTagRoom);
}

void Engine::Untag(GameObject& object) {
    if (object._tag == GameObject::kUntagged) return;
    auto it = _tagged.find(object._tag);
    if (it != _tagged.end()) std::erase(it->second, &object);
}

// --- callbacks -------------------------------------------------------------------

void Engine::AttachComponent(GameObject& object, Component& c) {
    // Nothing is lost for a dormant or inactive object: Wake comes back through here once it is
    // active.
    if (object._dormant || !object.ActiveInHierarchy()) return;
    if (!c._created) {
        // The flag is set before the call, so a callback that leads back here cannot trigger a
        // second OnCreate. The same holds for OnEnable below.
        c._created = true;
        c.OnCreate();
    }
    // Looked at afresh, because OnCreate may have disabled the component or deactivated its
    // object.
    if (c._enabled && !c._enableNotified && object.ActiveInHierarchy()) {
        c._enableNotified = true;
        c.OnEnable();
    }
    // Queued on each activation, started or not; RunPendingStarts drops those that have started or
    // are disabled.
    _pendingStarts.emplace_back(object.Token(), &c);
}

// Runs the due create and enable callbacks of one object's components (not its children).
void Engine::Wake(GameObject& object) {
    if (object._dormant || !object.ActiveInHierarchy()) return;
    // By index with the size read each time, as a callback may add components to this object.
    for (size_t i = 0; i < object._components.size(); ++i) AttachComponent(object, *object._components[i]);
}

template <class Visit>
void Engine::ForEachChildAsNow(const GameObject& object, Visit&& visit) {
    // The children as they are now (callbacks may re-parent), on a stack shared by the
    // nested calls so that switching a tree on or off allocates nothing once it has grown.
    const size_t first = _childStack.size();
    for (Transform* t : object.transform.Children()) _childStack.push_back(&t->Object());
    const size_t end = _childStack.size();
    // Read by index because nested calls push onto the same stack and may move its storage. Each
    // call cuts the stack back to where it found it.
    for (size_t i = first; i < end; ++i) visit(*_childStack[i]);
    _childStack.resize(first);
}

void Engine::OnBecameActive(GameObject& object) {
    if (object._dormant) return;
    Wake(object);
    ForEachChildAsNow(object, [&](GameObject& c) {
        // A child that is itself switched off stays inactive with all below it. One that a
        // callback moved to another parent is left out.
        if (c._activeSelf && c.transform.Parent() == &object.transform) OnBecameActive(c);
    });
}

void Engine::OnBecameInactive(GameObject& object) {
    if (object._dormant) return;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        // Only components that were told OnEnable get OnDisable, so the two stay paired.
        if (c._enableNotified) {
            c._enableNotified = false;
            c.OnDisable();
        }
    }
    // Stopped for good: switching the object on again does not continue its routines.
    StopRoutines(object);
    ForEachChildAsNow(object, [&](GameObject& c) {
        if (c._activeSelf) OnBecameInactive(c);
    });
}

void Engine::RunPendingStarts() {
    // Start callbacks may queue more starts: they go to the other list. Both keep their
    // memory, so an object switched on (a hook thrown) allocates nothing here.
    while (!_pendingStarts.empty()) {
        // The running list is empty here, so the swap leaves an empty list to collect new starts.
        // The outer loop goes on until none are left, so an object created in a start callback is
        // itself started in the same call.
        _startsRunning.swap(_pendingStarts);
        for (auto& [token, c] : _startsRunning) {
            // The token comes first: `c` may be dangling when its object is dead.
            if (!token->alive || c->_started || !c->_created) continue;
            if (!c->IsActiveAndEnabled()) continue;  // started again when next activated
            c->_started = true;
            c->OnStart();
        }
        _startsRunning.clear();
    }
}

// Frame callbacks run by object creation (id), then by place on the object.
bool Engine::CallbackBefore(const Component* a, uint64_t id, uint32_t index) {
    // Id 4, place 2 comes before id 5, place 0; on one object the lower place comes first.
    const uint64_t aid = a->_object->_id;
    return aid != id ? aid < id : a->_index < index;
}

// Sorts newly added components into the three phase lists. Dispatch calls this before its walk and
// not during it, so a component added by a callback waits for a later dispatch and does not shift
// the entries under the loop.
void Engine::MergeNewCallbacks() {
    if (_newCallbacks.empty()) return;
    std::sort(_newCallbacks.begin(), _newCallbacks.end(), [](const Component* a, const Component* b) {
        return CallbackBefore(a, b->Object().Id(), b->_index);
    });
    const uint8_t bits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
    for (int phase = 0; phase < 3; ++phase) {
        std::vector<Component*>& list = _callbackLists[phase];
        for (Component* c : _newCallbacks) {
            if (!(c->_overrides & bits[phase])) continue;
            // Usually a new object, so at the end; a component added to an older object
            // goes in at its place.
            if (list.empty() || CallbackBefore(list.back(), c->Object().Id(), c->_index)) {
                list.push_back(c);
                continue;
            }
            auto at =
                std::upper_bound(list.begin(), list.end(), c, [](const Component* x, const Component* y) {
                    return CallbackBefore(x, y->Object().Id(), y->_index);
                });
            list.insert(at, c);
        }
    }
    _newCallbacks.clear();
}

// Only components that override the phase's callback are listed: calling the others would
// do nothing. The checks are the ones a walk over every object and component makes: an
// object is looked at when its turn comes, and once a callback deactivates its own object
// the rest of that object's components wait for the next frame.
void Engine::Dispatch(Phase phase) {
    MergeNewCallbacks();
    const std::vector<Component*>& list = _callbackLists[static_cast<int>(phase)];
    const GameObject* current = nullptr;
    bool live = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        GameObject* o = c->_object;
        // The entries of one object are adjacent, so its state is worked out once, when its first
        // component comes up.
        if (o != current) {
            current = o;
            live = !o->_dormant && o->_activeSelf && o->ActiveInHierarchy();
        }
        if (!live || !c->_enabled || !c->_started) continue;
        // Copied before the call: afterwards `c` and `o` may have been freed, and these values are
        // enough to find the place again.
        const uint64_t version = _callbackListsVersion;
        const uint64_t id = o->_id;
        const uint32_t index = c->_index;
        switch (phase) {
            case Phase::FixedUpdate:
                c->OnFixedUpdate();
                break;
            case Phase::Update:
                c->OnUpdate();
                break;
            case Phase::LateUpdate:
                c->OnLateUpdate();
                break;
        }
        if (version != _callbackListsVersion) {
            // A callback destroyed objects on the spot (a scene load dropping a half-built
            // one): go on after the component just called, wherever it is now.
            auto next = std::partition_point(list.begin(), list.end(), [&](const Component* y) {
                return CallbackBefore(y, id, index) || (y->Object().Id() == id && y->_index == index);
            });
            i = static_cast<size_t>(next - list.begin()) - 1;  // wraps round to the first entry
            current = nullptr;
            continue;
        }
        if (!o->_activeSelf) live = false;  // the callback deactivated its own object
    }
}

void Engine::NotifyReparented(GameObject& object) {
    for (auto& s : _systems) s->OnReparented(object);
}

// --- routines --------------------------------------------------------------------

void Engine::StartRoutine(GameObject& owner, Routine routine) {
    if (!routine.Valid()) return;
    Routine::Handle h = routine.Release();
    if (!owner.ActiveInHierarchy() || !owner._token->alive) {
        h.destroy();
        return;
    }
    h.promise().engine = this;
    h.promise().suspendFrame = _time._frame;
    _routines.push_back(RoutineEntry{h, &owner, owner.Token()});
    // The body may start further routines and move the vector's storage, so the entry is reached
    // by index, not by reference.
    size_t index = _routines.size() - 1;
    _routines[index].running = true;
    h.resume();
    _routines[index].running = false;
    if (h.done()) _routines[index].done = true;
}

// Only marks the entries, as one of them may be the caller: a routine that stops itself still runs
// on to its next wait.
void Engine::StopRoutines(GameObject& owner) {
    for (auto& e : _routines)
        if (e.owner == &owner) e.cancelled = true;
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines)
        if (!e.cancelled && !e.done) ++n;
    return n;
}

void Engine::ResumeRoutines() {
    // Routines started during this pass lie behind `n` and are not looked at until the next frame.
    const size_t n = _routines.size();
    const double now = _time._time;
    const long long frame = _time._frame;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = _routines[i];
        if (e.cancelled || e.done || e.running) continue;
        if (!e.token->alive || !e.owner->ActiveInHierarchy()) {
            e.cancelled = true;
            continue;
        }
        auto& p = e.handle.promise();
        // The small tolerance absorbs rounding in the summed time: a wait of 0.5 s begun at 2.0 is
        // due at 2.5 and resumes at 2.4999995 rather than a frame late.
        if (p.suspendFrame >= frame || now + 1e-6 < p.resumeAt) continue;
        Routine::Handle h = e.handle;
        e.running = true;
        h.resume();  // may start routines: `e` may dangle after this, index again
        _routines[i].running = false;
        if (h.done()) _routines[i].done = true;
    }
}

void Engine::CompactRoutines() {
    // A cancelled routine that is still executing is kept for a later pass.
    auto dead = [](const RoutineEntry& e) { return (e.done || e.cancelled) && !e.running; };
    for (auto& e : _routines)
        if (dead(e)) e.handle.destroy();
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), dead), _routines.end());
}

// --- destruction -------------------------------------------------------------------

void Engine::DestroyNow(GameObject& root) {
    if (!root._token->alive) return;
    // The list grows while it is walked, which puts parents ahead of their children.
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform.Children()) subtree.push_back(&c->Object());
    // All disable and destroy callbacks run before the second loop ends any token, so a handler
    // can still use the other objects of the subtree.
    for (GameObject* o : subtree) {
        o->_pendingDestroy = true;
        for (size_t j = 0; j < o->_components.size(); ++j) {
            Component& c = *o->_components[j];
            if (c._enableNotified) {
                c._enableNotified = false;
                c.OnDisable();
            }
            // An object that was never active had no OnCreate and so gets no OnDestroy.
            if (c._created) {
                c._created = false;  // OnDestroy once
                c.OnDestroy();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& s : _systems) s->OnObjectDestroyed(*o);
        StopRoutines(*o);
        Untag(*o);
        o->_token->alive = false;
    }
    // The parent may live on, and its child list must not keep a pointer to freed memory. Links
    // inside the subtree can stay, since it goes as a whole.
    if (Transform* p = root.transform._parent) {
        auto& siblings = p->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform), siblings.end());
        root.transform._parent = nullptr;
        root.transform._rotationKnown = root.transform._scaleKnown = true;  // so the walk cannot stop at once
        root.transform.ForgetWorld();
        root._activeInHierarchy = 0;
        root.ForgetActive();
    }
}

void Engine::ProcessDestruction() {
    bool any = false;
    // Destroy callbacks may queue more objects, so this repeats until the queue stays empty.
    while (!_toDestroy.empty()) {
        // Tokens are collected up front, so a later entry can be checked without touching the
        // object itself.
        std::vector<LifeTokenPtr> tokens;
        std::vector<GameObject*> list = std::move(_toDestroy);
        _toDestroy.clear();
        for (GameObject* o : list) tokens.push_back(o->Token());
        for (size_t i = 0; i < list.size(); ++i)
            if (tokens[i]->alive) {
                DestroyNow(*list[i]);
                any = true;
            }
    }
    if (any) EraseDeadObjects();
    // With no physics world to take them, the changed transforms would pile up holes.
    if (_touched.size() > 2 * _objects.size() + 1024) {
        std::erase(_touched, nullptr);
        // A transform's slot is its index in the list, so closing the holes means numbering them
        // anew.
        for (size_t i = 0; i < _touched.size(); ++i) _touched[i]->_touchSlot = static_cast<int64_t>(i);
    }
}

// Hands over the changed transforms, reduced to the topmost ones. If A is above B and B above C,
// and A and C changed, only A is returned.
void Engine::TakeTouchedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(_touched);  // both keep their room
    // One below another changed transform is left out: the taker walks down from each.
    constexpr int64_t kCovered = -2;
    for (Transform* t : out) {
        if (!t) continue;
        for (const Transform* p = t->_parent; p; p = p->_parent)
            if (p->_touchSlot != Transform::kNoSlot) {
                t->_touchSlot = kCovered;  // still counts as changed for those below it
                break;
            }
    }
    // Slots are reset in a second pass because the first reads the slots of ancestors; clearing
    // them there would hide a changed parent from its children.
    for (Transform*& t : out) {
        if (!t) continue;
        if (t->_touchSlot == kCovered) {
            t->_touchSlot = Transform::kNoSlot;
            t = nullptr;
        } else {
            t->_touchSlot = Transform::kNoSlot;
        }
    }
    std::erase(out, nullptr);
}

void Engine::EraseDeadObjects() {
    auto dead = [](const Component* c) { return !c->_object->_token->alive; };
    bool removed = false;
    // The callback lists are purged before the objects are freed, since the test reads through
    // each component to its object.
    for (auto& list : _callbackLists) removed |= std::erase_if(list, dead) > 0;
    std::erase_if(_newCallbacks, dead);
    // Tells a Dispatch in progress that its position in the list is no longer valid.
    if (removed) ++_callbackListsVersion;
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->_token->alive; }),
                   _objects.end());
}

// Destroys the objects of all scenes except the given one, sparing persistent trees.
void Engine::DestroyScene(int keepSceneId) {
    // Collected first, because destroy callbacks may add to the object list.
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (!o->transform._parent && o->_sceneId != keepSceneId && !IsPersistent(*o) && o->_token->alive)
            roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    // Destroy callbacks may have marked more objects.
    ProcessDestruction();
    // ProcessDestruction erases only if its own queue held something alive, so the roots destroyed
    // directly above need this call.
    EraseDeadObjects();
}

// --- loop --------------------------------------------------------------------------

void Engine::Frame(double realDt) {
    if (realDt < 0.0) realDt = 0.0;
    Time& t = _time;
    ++t._frame;
    // Game time and the physics accumulator are summed in double precision.
    const double capped = std::min(realDt, static_cast<double>(Time::kMaxDeltaTime));
    const double scaled = capped * static_cast<double>(t.TimeScale());
    t._unscaledDeltaTime = static_cast<float>(capped);
    t._deltaTime = static_cast<float>(scaled);
    t._time += scaled;
    t._realTime += realDt;

    for (auto& s : _systems) s->BeginFrame(*this);
    RunPendingStarts();

    t._accumulator += scaled;
    // The tolerance lets a step run when rounding leaves the sum just short. That can take the
    // remainder slightly below zero, hence the clamp after the loop.
    while (t._accumulator >= Time::kFixedDeltaTime - 1e-7) {
        t._accumulator -= Time::kFixedDeltaTime;
        t._inFixedStep = true;
        // Objects created in the previous step are started before they take part in this one.
        RunPendingStarts();
        Dispatch(Phase::FixedUpdate);
        for (auto& s : _systems) s->PhysicsStep(*this, Time::kFixedDeltaTime);
        t._inFixedStep = false;
    }
    if (t._accumulator < 0.0) t._accumulator = 0.0;

    RunPendingStarts();
    Dispatch(Phase::Update);
    // At time scale zero routines stand still, including those that wait for a single frame.
    if (t.TimeScale() > 0.f) ResumeRoutines();
    for (auto& s : _systems) s->AfterRoutines(*this, t._deltaTime);
    RunPendingStarts();
    Dispatch(Phase::LateUpdate);

    // The part of a fixed step not yet simulated: half a step left over gives 0.5.
    float alpha = static_cast<float>(t._accumulator / Time::kFixedDeltaTime);
    for (auto& s : _systems) s->Render(*this, std::clamp(alpha, 0.f, 1.f));

    ProcessDestruction();
    _scenes.Process();
    // Once more, for objects that the scene change's callbacks marked.
    ProcessDestruction();
    CompactRoutines();
    for (auto& s : _systems) s->EndFrame(*this);
}

// Destroys everything, persistent objects included. The flag stops a destroy callback from
// entering again; it is cleared at the end, so the destructor can run this a second time over
// empty lists.
void Engine::Shutdown() {
    if (_shuttingDown) return;
    _shuttingDown = true;
    // Drops a scene change still waiting, so it cannot be carried out after the teardown.
    _scenes._pending.reset();
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (!o->transform._parent) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    ProcessDestruction();
    for (auto& list : _callbackLists) list.clear();
    _newCallbacks.clear();
    ++_callbackListsVersion;
    _tagged.clear();
    _objects.clear();
    // With `running` cleared, CompactRoutines passes over no entry and destroys every coroutine.
    for (auto& e : _routines) e.running = false, e.cancelled = true;
    CompactRoutines();
    _shuttingDown = false;
}

}  // namespace engine
