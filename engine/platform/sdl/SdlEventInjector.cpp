/*
 * Builds SDL events by hand and queues them, so they come out of SDL_PollEvent along with real
 * input. Each Push method fills in one zeroed event and sends it; nothing is handled until the
 * queue is next polled. Key names and key events share one table from Key to scancode.
 */
#include "engine/platform/sdl/SdlEventInjector.h"

#include <SDL.h>

namespace engine {

namespace {
SDL_Scancode Scancode(SdlEventInjector::Key key) {
    switch (key) {
        case SdlEventInjector::Key::Left:
            return SDL_SCANCODE_LEFT;
        case SdlEventInjector::Key::Right:
            return SDL_SCANCODE_RIGHT;
        case SdlEventInjector::Key::A:
            return SDL_SCANCODE_A;
        case SdlEventInjector::Key::D:
            return SDL_SCANCODE_D;
        case SdlEventInjector::Key::Escape:
            return SDL_SCANCODE_ESCAPE;
        case SdlEventInjector::Key::AndroidBack:
            return SDL_SCANCODE_AC_BACK;
        case SdlEventInjector::Key::F11:
            return SDL_SCANCODE_F11;
        case SdlEventInjector::Key::Q:
            return SDL_SCANCODE_Q;
    }
    // The switch has no default, so a compiler can warn when a new Key lacks a case; this line
    // covers values outside the enum.
    return SDL_SCANCODE_UNKNOWN;
}
}  // namespace

void SdlEventInjector::PushKey(Key key, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is set. The keycode stays 0, so code that reads `keysym.sym` would not
    // recognise the key.
    e.key.keysym.scancode = Scancode(key);
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

void SdlEventInjector::PushFinger(Phase phase, int64_t fingerId, float x, float y) {
    SDL_Event e{};
    e.type = phase == Phase::Down ? SDL_FINGERDOWN : phase == Phase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    // The same id must be used from Down to Up, as SdlPlatform follows a finger by it.
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void SdlEventInjector::PushMouse(Phase phase, int x, int y, bool fromTouch) {
    SDL_Event e{};
    // SDL_TOUCH_MOUSEID is how SDL marks a mouse event made from a touch, and SdlPlatform ignores
    // events that carry it.
    const Uint32 which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    if (phase == Phase::Move) {
        // Motion and button events use different members of the SDL_Event union, so each branch
        // fills its own.
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.type = phase == Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&e);
}

void SdlEventInjector::PushWindow(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    switch (change) {
        case WindowChange::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case WindowChange::Hidden:
            e.window.event = SDL_WINDOWEVENT_HIDDEN;
            break;
        case WindowChange::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
        case WindowChange::Shown:
            e.window.event = SDL_WINDOWEVENT_SHOWN;
            break;
    }
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&e);
}

void SdlEventInjector::PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

const char* SdlEventInjector::KeyName(Key key) {
    return SDL_GetScancodeName(Scancode(key));
}

}  // namespace engine
