#pragma once
#include <functional>
#include <vector>

#include "engine/core/System.h"

namespace engine {

/// The device around the game: vibration and visibility. The window backend (SDL, the
/// browser) feeds visibility changes; the null platform only records calls.
class Platform : public System {
public:
    using VisibilityCallback = std::function<void(bool visible)>;

    /// One default vibration pulse.
    virtual void Vibrate() { ++_vibrations; }
    int VibrationCount() const { return _vibrations; }

    /// Callbacks live for the whole run, whatever happens to whoever registered them.
    void AddVisibilityCallback(VisibilityCallback cb) { _visibility.push_back(std::move(cb)); }
    /// Called by backends (and tests) when the window is hidden or shown again.
    void NotifyVisibility(bool visible) {
        for (auto& cb : _visibility) cb(visible);
    }

protected:
    int _vibrations = 0;

private:
    std::vector<VisibilityCallback> _visibility;
};

}  // namespace engine
