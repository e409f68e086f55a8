/*
 * Runs the frames to their end, in the browser's main loop or in a plain one here.
 */
#include "engine/runtime/FrameLoop.h"

#ifdef TETHER_WITH_WEB
#include "engine/platform/web/WebMainLoop.h"
#endif

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done, bool onDisplay) {
#ifdef TETHER_WITH_WEB
    if (onDisplay) {
        WebMainLoop::Run(std::move(frame), std::move(done));
        return;
    }
#else
    (void)onDisplay;
#endif
    // The condition does the frame's work.
    while (frame()) {
    }
    done();
}

}  // namespace engine
