/*
 * Dispatches the game's events by index: an event's enumerator picks its entry in g_lists, and the
 * Add, Remove and raise methods that the header generates all end in the private functions here.
 * The lists and the observer are shared by the whole process, so a registration stays until it is
 * removed or Reset empties the lists.
 */
#include "game/core/EventManager.h"

#include <iterator>
#include <string_view>

namespace game {

namespace {
engine::HandlerList g_lists[EventManager::kEventCount];
void (*g_observer)(EventManager::Event, void*) = nullptr;
void* g_observerContext = nullptr;

// The flight recorder writes these into every trace line, where they are all that tells
// one event from another.
constexpr const char* kNames[] = {
#define GAME_EVENT_NAME(event, Word, Kind, raise) #event,
    GAME_EVENTS(GAME_EVENT_NAME)
#undef GAME_EVENT_NAME
};

constexpr bool EveryNameIsSetAndOwn() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (std::string_view(kNames[i]).empty()) return false;
        for (size_t j = 0; j < i; ++j)
            if (std::string_view(kNames[i]) == kNames[j]) return false;
    }
    return true;
}
static_assert(std::size(kNames) == EventManager::kEventCount, "one name per event");
static_assert(EveryNameIsSetAndOwn(), "every event has a name of its own");
}  // namespace

void EventManager::Add(Event e, const engine::Delegate& h) {
    g_lists[static_cast<int>(e)].Add(h);
}
void EventManager::Remove(Event e, const engine::Delegate& h) {
    g_lists[static_cast<int>(e)].Remove(h);
}

void EventManager::Raise(Event e) {
    // The observer runs before the handlers, so a trace shows an event ahead of whatever its
    // handlers raise in turn.
    if (g_observer) g_observer(e, g_observerContext);
    g_lists[static_cast<int>(e)].Raise();
}

size_t EventManager::HandlerCount(Event e) {
    return g_lists[static_cast<int>(e)].Count();
}

const char* EventManager::Name(Event e) {
    int i = static_cast<int>(e);
    // Event::Count and values outside the enum have no entry in kNames, so they give "".
    return (i >= 0 && i < kEventCount) ? kNames[i] : "";
}

void EventManager::SetRaiseObserver(void (*observer)(Event, void*), void* context) {
    g_observer = observer;
    g_observerContext = context;
}

// Empties the handler lists only; the observer stays set.
void EventManager::Reset() {
    for (auto& l : g_lists) l.Clear();
}

}  // namespace game
