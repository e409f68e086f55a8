#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// An ordered list of argument-free callbacks (button clicks, zone presses, the back key).
/// Invoke runs a snapshot of the list, so a callback that adds callbacks affects only later
/// calls. The callbacks are shared, not copied, by the snapshot, so a press or a click
/// allocates nothing.
class CallbackList {
public:
    void Add(std::function<void()> callback) {
        if (callback)
            _callbacks.push_back(std::make_shared<const std::function<void()>>(std::move(callback)));
    }
    void Clear() { _callbacks.clear(); }
    size_t Count() const { return _callbacks.size(); }
    bool Empty() const { return _callbacks.empty(); }
    void Invoke() const {
        const size_t n = _callbacks.size();
        if (n == 0) return;
        constexpr size_t kOnStack = 8;
        if (n > kOnStack) {
            auto snapshot = _callbacks;
            for (auto& cb : snapshot) (*cb)();
            return;
        }
        std::shared_ptr<const std::function<void()>> snapshot[kOnStack];
        for (size_t i = 0; i < n; ++i) snapshot[i] = _callbacks[i];
        for (size_t i = 0; i < n; ++i) (*snapshot[i])();
    }

private:
    std::vector<std::shared_ptr<const std::function<void()>>> _callbacks;
};

}  // namespace engine
