#pragma once
#include <functional>

namespace engine {

/// Runs `frame` until it returns false, then `done` once. On the desktop it loops here
/// and returns. A page cannot loop by itself: in a browser build the browser calls `frame`
/// once per display frame, and this never returns to its caller, whose stack stays as it
/// is (nothing on it is destroyed), so `frame` and `done` may refer to the caller's
/// locals. Call it at most once.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done);

}  // namespace engine
