#include "engine/runtime/FrameLoop.h"

#ifdef TETHER_WITH_WEB
#include "engine/platform/web/WebMainLoop.h"
#endif

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done) {
#ifdef TETHER_WITH_WEB
    WebMainLoop::Run(std::move(frame), std::move(done));
#else
    while (frame()) {
    }
    done();
#endif
}

}  // namespace engine
