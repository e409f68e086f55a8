#include "game/core/EventManager.h"

namespace game {

namespace {
engine::HandlerList g_lists[EventManager::kEventCount];
void (*g_observer)(EventManager::Event, void*) = nullptr;
void* g_observerContext = nullptr;
}  // namespace

void EventManager::Add(Event e, const engine::Delegate& h) {
    g_lists[static_cast<int>(e)].Add(h);
}
void EventManager::Remove(Event e, const engine::Delegate& h) {
    g_lists[static_cast<int>(e)].Remove(h);
}

void EventManager::Raise(Event e) {
    if (g_observer) g_observer(e, g_observerContext);
    g_lists[static_cast<int>(e)].Raise();
}

size_t EventManager::HandlerCount(Event e) {
    return g_lists[static_cast<int>(e)].Count();
}

const char* EventManager::Name(Event e) {
    static const char* const names[kEventCount] = {
        "earnDriftPoints", "updateDriftPointsUI",   "disableDdriftPointsUI", "gainSpeed",
        "ungainSpeed",     "showFinishDialog",      "showLoseDialog",        "showCongrats",
        "showCrackers",    "incrementWaypointIndex"};
    int i = static_cast<int>(e);
    return (i >= 0 && i < kEventCount) ? names[i] : "";
}

void EventManager::SetRaiseObserver(void (*observer)(Event, void*), void* context) {
    g_observer = observer;
    g_observerContext = context;
}

void EventManager::Reset() {
    for (auto& l : g_lists) l.Clear();
}

}  // namespace game
