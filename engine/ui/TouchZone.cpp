#include "engine/ui/TouchZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void TouchZone::PressBy(int holder) {
    if (IsHeldBy(holder)) return;
    _holders.push_back(holder);
    if (_holders.size() == 1) onPress.Invoke();
}

void TouchZone::ReleaseBy(int holder) {
    auto it = std::find(_holders.begin(), _holders.end(), holder);
    if (it == _holders.end()) return;
    _holders.erase(it);
    if (_holders.empty()) onRelease.Invoke();
}

bool TouchZone::IsHeldBy(int holder) const {
    return std::find(_holders.begin(), _holders.end(), holder) != _holders.end();
}

void TouchZone::OnDisable() {
    // A hidden zone lets go at once, so nothing stays held by a finger it can no longer
    // see. A zone being destroyed (a scene unload) says nothing: its listeners may be
    // halfway through their own destruction.
    if (_holders.empty()) return;
    _holders.clear();
    if (!Object().IsPendingDestroy()) onRelease.Invoke();
}

}  // namespace engine
