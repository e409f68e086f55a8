#pragma once
#include <functional>

namespace engine {

/// The frame loop of a page. A browser cannot block in a loop of its own: it calls the
/// page back once per display frame (requestAnimationFrame), and hidden pages not at all.
class WebMainLoop {
public:
    /// Hands the loop to the browser: `frame` runs once per display frame until it returns
    /// false, then `done` runs once and the loop stops. Never returns to its caller, whose
    /// stack stays as it is (nothing on it is destroyed), so `frame` and `done` may refer
    /// to the caller's locals. Call it at most once.
    [[noreturn]] static void Run(std::function<bool()> frame, std::function<void()> done);
};

}  // namespace engine
