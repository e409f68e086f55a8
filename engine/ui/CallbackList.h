#pragma once
#include <functional>
#include <vector>

namespace engine {

/// An ordered list of argument-free callbacks (button clicks, zone presses, the back key).
/// Invoke runs a copy of the list, so a callback that adds callbacks affects only later calls.
class CallbackList {
public:
    void Add(std::function<void()> callback) {
        if (callback) _callbacks.push_back(std::move(callback));
    }
    void Clear() { _callbacks.clear(); }
    size_t Count() const { return _callbacks.size(); }
    bool Empty() const { return _callbacks.empty(); }
    void Invoke() const {
        if (_callbacks.empty()) return;
        auto snapshot = _callbacks;
        for (auto& cb : snapshot) cb();
    }

private:
    std::vector<std::function<void()>> _callbacks;
};

}  // namespace engine
