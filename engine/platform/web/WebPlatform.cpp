/*
 * Collects browser events into queues as they arrive and hands them to Input in one batch when the
 * frame begins. Touch and mouse positions become drawing-buffer pixels on arrival, and the sets of
 * held pointers and keys are updated along with the queues. Those sets filter out events that do
 * not fit the current state, and they let ReleaseAll make up the missing releases when the page
 * loses focus, is hidden or gets covered. Visibility combines the page's own state with the cover,
 * and changed settings go to WebStorage from the same frame step.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/html5.h>

#include "engine/core/Engine.h"
#include "engine/platform/PointerIds.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/platform/web/WebStorage.h"

namespace engine {

namespace {
constexpr int kMousePointer = PointerIds::kMouse;
constexpr int kVibrationMs = 80;
}  // namespace

// The browser's side of the class: static functions that get the WebPlatform back from the user
// pointer given at registration. Returning EM_TRUE suppresses the browser's default action for the
// event; EM_FALSE leaves it.
struct WebPlatform::Callbacks {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        // A cancelled touch falls through to Up like a lifted one, so the pointer does not stay
        // pressed.
        const PointerEvent::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerEvent::Phase::Down
                                          : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Phase::Move
                                                                               : PointerEvent::Phase::Up;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that merely rest on the screen; passing them on would
            // report a second Down for them when another finger lands.
            if (t.isChanged)
                self->Touch(t.identifier, phase,
                            Vec2(static_cast<float>(t.targetX), static_cast<float>(t.targetY)));
        }
        // Handled: no scrolling, no pinch zoom, and no mouse events made up from the touch.
        return EM_TRUE;
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        const Vec2 at(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                self->Mouse(PointerEvent::Phase::Down, at);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                self->Mouse(PointerEvent::Phase::Move, at);
                return EM_FALSE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                // One pointer for the mouse: it lifts with the last button held.
                if (e->buttons == 0) self->Mouse(PointerEvent::Phase::Up, at);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSELEAVE:
                // A button let go outside the canvas sends nothing here: end the press now.
                self->Mouse(PointerEvent::Phase::Up, at);
                return EM_FALSE;
            default:
                return EM_FALSE;
        }
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* user) {
        InputKey key{};
        if (!WebKeys::KeyFor(e->code, key)) return EM_FALSE;
        // F11 is left to the browser too, which fills the screen with the page.
        const EM_BOOL handled = key == InputKey::Fullscreen ? EM_FALSE : EM_TRUE;
        // Auto-repeat is dropped here but still returns `handled`, so a held arrow key does not
        // scroll the page.
        if (!e->repeat) static_cast<WebPlatform*>(user)->Key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return handled;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        static_cast<WebPlatform*>(user)->SetVisible(!e->hidden);
        return EM_FALSE;
    }

    static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* user) {
        // Keys and fingers lifted while another window had the focus never report it.
        static_cast<WebPlatform*>(user)->ReleaseAll();
        return EM_FALSE;
    }

    // Sets or removes the whole group of listeners; a null callback removes one. Both calls must
    // see the same selector, so the canvas, if there is one, has to be alive in the destructor
    // too.
    static void Register(WebPlatform* self, bool on) {
        const char* canvas = self->_canvas ? self->_canvas->Selector().c_str() : "#canvas";
        void* user = on ? self : nullptr;
        auto touch = on ? &Touch : nullptr;
        auto mouse = on ? &Mouse : nullptr;
        auto key = on ? &Key : nullptr;
        emscripten_set_touchstart_callback(canvas, user, EM_TRUE, touch);
        emscripten_set_touchmove_callback(canvas, user, EM_TRUE, touch);
        emscripten_set_touchend_callback(canvas, user, EM_TRUE, touch);
        emscripten_set_touchcancel_callback(canvas, user, EM_TRUE, touch);
        emscripten_set_mousedown_callback(canvas, user, EM_TRUE, mouse);
        emscripten_set_mousemove_callback(canvas, user, EM_TRUE, mouse);
        emscripten_set_mouseup_callback(canvas, user, EM_TRUE, mouse);
        emscripten_set_mouseleave_callback(canvas, user, EM_TRUE, mouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, key);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, key);
        emscripten_set_visibilitychange_callback(user, EM_FALSE, on ? &Visibility : nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, on ? &Blur : nullptr);
    }
};

WebPlatform::WebPlatform(WebCanvas* canvas) : _canvas(canvas) {
    EmscriptenVisibilityChangeEvent status;
    // Sets the starting state directly, without a notification: a page opened in a background tab
    // starts out hidden.
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS)
        _visible = _pageVisible = !status.hidden;
    Callbacks::Register(this, true);
}

WebPlatform::~WebPlatform() {
    Callbacks::Register(this, false);
}

void WebPlatform::Vibrate() {
    Platform::Vibrate();
    emscripten_vibrate(kVibrationMs);
}

// The canvas is resized first, so Input receives the size and insets of the frame about to be
// drawn. Pointers go in before keys, whatever order they arrived in across the two queues. Both
// queues are emptied even when there is no Input, so old events cannot pile up.
void WebPlatform::BeginFrame(Engine& engine) {
    _engine = &engine;
    if (_canvas) _canvas->FollowPageSize();
    if (Input* input = engine.FindSystem<Input>()) {
        for (const PointerEvent& p : _pointers) input->PushPointer(p);
        for (const KeyEvent& k : _keys) input->PushKey(k);
        if (_canvas) {
            input->SetScreenSize(_canvas->DrawableSize());
            input->SetSafeAreaInsets(_canvas->SafeAreaInsets());
        }
    }
    _pointers.clear();
    _keys.clear();
    SaveSettings(false);
}

// Uses the scale in force when the event arrives: at 2 pixels per CSS pixel, (100, 200) becomes
// (200, 400).
Vec2 WebPlatform::ToPixels(Vec2 css) const {
    return _canvas ? css * _canvas->PixelsPerCssPixel() : css;
}

int WebPlatform::FingerSlot(long touchId, bool allocate) {
    auto it = _fingers.find(touchId);
    if (it != _fingers.end()) return it->second;
    // Only a Down may allocate. Moves and lifts of a finger that ReleaseAll has already let go get
    // a negative id, which Touch ignores until that finger presses again.
    if (!allocate) return -2;
    // The lowest free id, as on the desktop: ids stay small and a lifted finger frees its number.
    auto used = [&](int n) {
        for (const auto& [finger, slot] : _fingers)
            if (slot == n) return true;
        return false;
    };
    // With ids 0 and 1 held, lifting the first finger makes 0 the id of the next one to land.
    int id = 0;
    while (used(id)) ++id;
    _fingers[touchId] = id;
    return id;
}

void WebPlatform::Touch(long touchId, PointerEvent::Phase phase, Vec2 css) {
    const int id = FingerSlot(touchId, phase == PointerEvent::Phase::Down);
    if (id < 0) return;
    const Vec2 at = ToPixels(css);
    _pointers.push_back({id, phase, at});
    // The id is freed only after its Up is queued; until then the last position is kept, for
    // ReleaseAll to lift the finger there.
    if (phase == PointerEvent::Phase::Up) {
        _fingers.erase(touchId);
        _held.erase(id);
    } else {
        _held[id] = at;
    }
}

void WebPlatform::Mouse(PointerEvent::Phase phase, Vec2 css) {
    // Only a press starts the pointer (a second button does not start another), and only
    // a held one moves or lifts.
    if ((phase == PointerEvent::Phase::Down) == _mouseDown) return;
    const Vec2 at = ToPixels(css);
    _pointers.push_back({kMousePointer, phase, at});
    if (phase == PointerEvent::Phase::Up) {
        _mouseDown = false;
        _held.erase(kMousePointer);
    } else {
        _mouseDown = true;
        _held[kMousePointer] = at;
    }
}

// Queues changes of state only: a press of a key already down is dropped, and so is a release of
// one that ReleaseAll has already let go.
void WebPlatform::Key(InputKey key, bool down) {
    if (down == (_keysDown.count(key) > 0)) return;
    if (down)
        _keysDown.insert(key);
    else
        _keysDown.erase(key);
    _keys.push_back({key, down});
}

// Queues an Up for each held pointer at its last position and for each key down, then forgets
// them. The real releases, if they come later, find nothing held and are dropped, so Input does
// not see them twice.
void WebPlatform::ReleaseAll() {
    for (const auto& [id, at] : _held) _pointers.push_back({id, PointerEvent::Phase::Up, at});
    _held.clear();
    _fingers.clear();
    _mouseDown = false;
    for (InputKey key : _keysDown) _keys.push_back({key, false});
    _keysDown.clear();
}

void WebPlatform::SetVisible(bool visible) {
    if (!visible) {
        ReleaseAll();
        // The page may be on its way out (a reload, a closed tab): keep the settings now.
        SaveSettings(true);
    }
    _pageVisible = visible;
    ShowIfUncovered();
}

void WebPlatform::SetCovered(bool covered) {
    if (covered) ReleaseAll();
    _covered = covered;
    ShowIfUncovered();
}

// `_visible` is the last state reported, so only a change notifies. Hiding a page that is already
// covered reports nothing, and showing it again stays silent until the cover goes.
void WebPlatform::ShowIfUncovered() {
    const bool visible = _pageVisible && !_covered;
    if (visible == _visible) return;
    _visible = visible;
    NotifyVisibility(visible);
}

void WebPlatform::SaveSettings(bool flushFirst) {
    // The engine is known only from the first BeginFrame on; a page hidden before that has nothing
    // to save.
    SettingsStore* store = _engine ? _engine->FindSystem<SettingsStore>() : nullptr;
    if (!store || store->Path().empty()) return;
    // The flush must come before the count is compared, so that a write it makes is noticed and
    // stored in this same call.
    if (flushFirst) store->Flush();
    // This runs at the start of each frame, so the count keeps unchanged settings from being
    // stored again and again.
    if (store->WriteCount() == _savedWrites) return;
    _savedWrites = store->WriteCount();
    WebStorage::Save(store->Path());
}

}  // namespace engine
