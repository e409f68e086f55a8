#include "engine/ui/TouchZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void TouchZone::PressBy(int holder) {
    if (_locked) {
        // Held before the lock, let go and pressed again during it: still held.
        auto again = std::find(_lettingGo.begin(), _lettingGo.end(), holder);
        if (again != _lettingGo.end()) _lettingGo.erase(again);
        return;
    }
    if (IsHeldBy(holder)) return;
    _holders.push_back(holder);
    if (_holders.size() == 1) onPress.Invoke();
}

void TouchZone::ReleaseBy(int holder) {
    auto it = std::find(_holders.begin(), _holders.end(), holder);
    if (it == _holders.end()) return;
    if (_locked) {
        if (!std::count(_lettingGo.begin(), _lettingGo.end(), holder)) _lettingGo.push_back(holder);
        return;
    }
    _holders.erase(it);
    if (_holders.empty()) onRelease.Invoke();
}

bool TouchZone::IsHeldBy(int holder) const {
    return std::find(_holders.begin(), _holders.end(), holder) != _holders.end();
}

void TouchZone::SetLocked(bool locked) {
    if (locked == _locked) return;
    _locked = locked;
    if (locked) return;
    const std::vector<int> gone = std::move(_lettingGo);
    _lettingGo.clear();
    for (int holder : gone) ReleaseBy(holder);
}

void TouchZone::OnDisable() {
    _lettingGo.clear();
    // A hidden zone lets go at once, so nothing stays held by a finger it can no longer
    // see. A zone being destroyed (a scene unload) says nothing: its listeners may be
    // halfway through their own destruction.
    if (_holders.empty()) return;
    _holders.clear();
    if (!Object().IsPendingDestroy()) onRelease.Invoke();
}

}  // namespace engine
