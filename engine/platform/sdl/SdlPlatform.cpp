/*
 * Turns SDL's event queue into the engine's own input, visibility and quit requests. BeginFrame
 * drains the queue once a frame and Handle sorts each event by type to the window, finger, mouse,
 * key or gamepad code. Keys and pad buttons are mapped to the same InputKey values and meet in
 * PushKey, while fingers and the mouse meet in PushPointer, with positions in drawable pixels.
 * Finger ids and the count of held mouse buttons persist between frames, so a press and its
 * release may arrive in different frames.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerIds.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

// Keeps the SDL handles out of the header. `subsystems` records only what started, so the
// destructor quits just that; `haptic` is null unless it is ready to rumble.
struct SdlPlatform::Devices {
    Uint32 subsystems = 0;
    SDL_Haptic* haptic = nullptr;
    std::vector<SDL_GameController*> pads;
};

namespace {

// Works on scancodes, which are positions on the keyboard, so the A and D places steer on any
// layout. False means the key has no use here and `key` is left as it was.
bool KeyFor(SDL_Scancode code, InputKey& key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            key = InputKey::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            key = InputKey::Right;
            return true;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            key = InputKey::Back;
            return true;
        case SDL_SCANCODE_F11:
            key = InputKey::Fullscreen;
            return true;
        case SDL_SCANCODE_P:
            key = InputKey::Pause;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            key = InputKey::Confirm;
            return true;
        case SDL_SCANCODE_R:
            key = InputKey::Restart;
            return true;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            key = InputKey::Up;
            return true;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            key = InputKey::Down;
            return true;
        case SDL_SCANCODE_G:
            key = InputKey::Garage;
            return true;
        case SDL_SCANCODE_T:
            key = InputKey::Daily;
            return true;
        default:
            return false;
    }
}

bool PadKeyFor(Uint8 button, InputKey& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = InputKey::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = InputKey::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            key = InputKey::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = InputKey::Confirm;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            key = InputKey::Pause;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = InputKey::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = InputKey::Down;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlPlatform::SdlPlatform(SdlWindow* window) : _window(window), _devices(std::make_unique<Devices>()) {
    // A touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Started one at a time, so a machine without haptics, for example, still gets its gamepads.
    for (Uint32 s : {Uint32(SDL_INIT_EVENTS), Uint32(SDL_INIT_GAMECONTROLLER), Uint32(SDL_INIT_HAPTIC)})
        if (SDL_InitSubSystem(s) == 0) _devices->subsystems |= s;
    if ((_devices->subsystems & SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        _devices->haptic = SDL_HapticOpen(0);
        // A device that opens but cannot rumble is closed again, so Vibrate need only test the
        // pointer.
        if (_devices->haptic && SDL_HapticRumbleInit(_devices->haptic) != 0) {
            SDL_HapticClose(_devices->haptic);
            _devices->haptic = nullptr;
        }
    }
    // Gamepads already plugged in arrive as "device added" events on the first poll.
}

SdlPlatform::~SdlPlatform() {
    // The pads and the haptic device must be closed while their subsystems are still running.
    for (SDL_GameController* pad : _devices->pads) SDL_GameControllerClose(pad);
    if (_devices->haptic) SDL_HapticClose(_devices->haptic);
    if (_devices->subsystems) SDL_QuitSubSystem(_devices->subsystems);
}

void SdlPlatform::Vibrate() {
    Platform::Vibrate();
    // Strength 0.6 of full for 80 milliseconds. The pads get the same time, with both motors at
    // 0x9000 of 0xFFFF, a little over half.
    if (_devices->haptic) SDL_HapticRumblePlay(_devices->haptic, 0.6f, 80);
    for (SDL_GameController* pad : _devices->pads) SDL_GameControllerRumble(pad, 0x9000, 0x9000, 80);
}

void SdlPlatform::SetVisible(bool visible) {
    // One change can bring several events, such as minimized and then hidden; listeners are told
    // only when the state really flips.
    if (visible == _visible) return;
    _visible = visible;
    NotifyVisibility(visible);
}

// Maps SDL's finger id, which may be any 64-bit number, to a small pointer id. With 0, 1 and 2 in
// use, lifting finger 1 makes the next new finger 1 again. An unknown finger gives -2 unless
// `allocate` is set.
int SdlPlatform::FingerSlot(int64_t finger, bool allocate) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!allocate) return -2;
    // The lowest free id, so ids stay small and a finger lifted frees its number.
    auto used = [&](int n) {
        for (auto& [f, slot] : _fingers)
            if (slot == n) return true;
        return false;
    };
    int id = 0;
    while (used(id)) ++id;
    _fingers[finger] = id;
    return id;
}

// SDL gives the mouse in window units, which differ from pixels on a high-density screen: in a
// window 800 wide with a drawable of 1600, x = 100 becomes 200.
Vec2 SdlPlatform::MousePixels(int x, int y) const {
    if (!_window) return {static_cast<float>(x), static_cast<float>(y)};
    const Vec2 win = _window->WindowSize(), px = _window->DrawableSize();
    // A window of zero width or height gets a scale of 1 on that side, avoiding a division by
    // zero.
    const Vec2 scale(win.x > 0.f ? px.x / win.x : 1.f, win.y > 0.f ? px.y / win.y : 1.f);
    return Vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void SdlPlatform::BeginFrame(Engine& engine) {
    // May be null. The queue is drained all the same, so quitting, visibility and fullscreen work
    // without an Input system.
    Input* input = engine.FindSystem<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(engine, input, e);
    // Set after the events, so a resize among them is already counted.
    if (input && _window) input->SetScreenSize(_window->DrawableSize());
}

void SdlPlatform::Handle(Engine& engine, Input* input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_WINDOWEVENT:
            HandleWindow(engine, e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(input, e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(input, e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeats are dropped here, so holding a key gives one press and one release.
            if (InputKey k{}; e.key.repeat == 0 && KeyFor(e.key.keysym.scancode, k))
                PushKey(input, k, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandlePad(input, e);
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleWindow(Engine& engine, const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        engine.RequestQuit();
        return;
    }
    if (e.type != SDL_WINDOWEVENT) {  // a phone's app going to the background or back
        // Only the two app events get this far: entering the foreground shows, and the other one
        // hides.
        SetVisible(e.type == SDL_APP_DIDENTERFOREGROUND);
        return;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetVisible(false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            SetVisible(true);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // SDL also sends SDL_QUIT when the last window closes, so one click may request the
            // quit twice.
            engine.RequestQuit();
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleFinger(Input* input, const SDL_Event& e) {
    // Fingers come in shares of the window: pixels of the drawable.
    const Vec2 screen = _window ? _window->DrawableSize() : (input ? input->ScreenSize() : Vec2(0.f));
    const Vec2 at = Vec2(e.tfinger.x, e.tfinger.y) * screen;
    if (e.type == SDL_FINGERDOWN) {
        // Only a Down may claim a new id; Move and Up look theirs up.
        PushPointer(input, FingerSlot(e.tfinger.fingerId, true), PointerEvent::Phase::Down, at);
        return;
    }
    const int id = FingerSlot(e.tfinger.fingerId, false);
    if (id < 0) return;  // a finger that went down before this system was listening
    if (e.type == SDL_FINGERMOTION) {
        PushPointer(input, id, PointerEvent::Phase::Move, at);
    } else {
        PushPointer(input, id, PointerEvent::Phase::Up, at);
        // Freed after the Up is pushed, so the id can pass to another finger only once its first
        // use has ended.
        _fingers.erase(e.tfinger.fingerId);
    }
}

void SdlPlatform::HandleMouse(Input* input, const SDL_Event& e) {
    // One pointer for the mouse: down with the first button, up with the last. Touches
    // SDL also reports as the mouse come in as fingers already.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Counts held buttons. Left down, right down, left up, right up goes 1, 2, 1, 0 and
            // gives a single Down at the start and a single Up at the end.
            if (_mouseButtons++ == 0)
                PushPointer(input, PointerIds::kMouse, PointerEvent::Phase::Down,
                            MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was never counted is ignored, which keeps the count from going
            // below zero.
            if (e.button.which == SDL_TOUCH_MOUSEID || _mouseButtons == 0) break;
            if (--_mouseButtons == 0)
                PushPointer(input, PointerIds::kMouse, PointerEvent::Phase::Up,
                            MousePixels(e.button.x, e.button.y));
            break;
        default:  // motion
            // Moving with no button held sends nothing, so the engine sees drags but no hovering.
            if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseButtons > 0)
                PushPointer(input, PointerIds::kMouse, PointerEvent::Phase::Move,
                            MousePixels(e.motion.x, e.motion.y));
            break;
    }
}

void SdlPlatform::HandlePad(Input* input, const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is an index into SDL's device list, good only for opening
        // it. A pad that fails to open is not kept.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) _devices->pads.push_back(pad);
        return;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto& pads = _devices->pads;
        for (size_t i = 0; i < pads.size(); ++i) {
            SDL_Joystick* stick = SDL_GameControllerGetJoystick(pads[i]);
            // For a removed device `which` is the instance id instead, so it is compared with each
            // open pad's joystick.
            if (stick && SDL_JoystickInstanceID(stick) == e.cdevice.which) {
                SDL_GameControllerClose(pads[i]);
                pads.erase(pads.begin() + static_cast<long>(i));
                // The erase shifts the later pads down, so the search must end here; an instance
                // id matches one pad at most.
                break;
            }
        }
        return;
    }
    // Only button events are left by now. Shoulder buttons and the D-pad steer just as the arrow
    // keys do.
    if (InputKey k{}; PadKeyFor(e.cbutton.button, k)) PushKey(input, k, e.type == SDL_CONTROLLERBUTTONDOWN);
}

void SdlPlatform::PushPointer(Input* input, int id, PointerEvent::Phase phase, Vec2 at) {
    if (input) input->PushPointer({id, phase, at});
}

void SdlPlatform::PushKey(Input* input, InputKey key, bool down) {
    if (input) input->PushKey({key, down});
    // Acts on the press alone, as toggling on the release too would undo it. The key still goes to
    // Input first.
    if (key == InputKey::Fullscreen && down && _window) _window->ToggleFullscreen();
}

}  // namespace engine
