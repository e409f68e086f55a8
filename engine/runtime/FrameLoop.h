#pragma once
#include <functional>

namespace engine {

/// Runs `frame` until it returns false, then `done` once. On the desktop it loops here
/// and returns. A page cannot loop by itself: in a browser build a loop `onDisplay` is
/// called by the browser once per display frame, and this never returns to its caller,
/// whose stack stays as it is (nothing on it is destroyed), so `frame` and `done` may refer
/// to the caller's locals. A run that draws nothing (headless: a child in a worker) waits
/// for no display and loops here in every build. Call it at most once.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done, bool onDisplay = true);

}  // namespace engine
