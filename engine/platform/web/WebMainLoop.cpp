#include "engine/platform/web/WebMainLoop.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Step(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    if (loop.done) loop.done();
}

}  // namespace

void WebMainLoop::Run(std::function<bool()> frame, std::function<void()> done) {
    // The loop outlives this call: the browser calls Step long after it "returned".
    static Loop loop;
    loop = Loop{std::move(frame), std::move(done)};
    // 0 fps: paced by the display; simulating an infinite loop unwinds no stack, so the
    // caller's objects stay alive for the callbacks.
    emscripten_set_main_loop_arg(&Step, &loop, 0, 1);
    __builtin_unreachable();
}

}  // namespace engine
