/*
 * Keeps isClicked in step with the touch zone on the same object and passes each press and release
 * on. The flag changes before the callbacks run, so they read the new state.
 */
#include "game/grappling/ClickListener.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TouchZone.h"

namespace game {

void ClickListener::OnCreate() {
    ListenToZone();
}

void ClickListener::OnStart() {
    ListenToZone();
}

void ClickListener::ListenToZone() {
    // OnCreate and OnStart both come here; a zone found the first time must not get its callbacks
    // twice.
    if (_zone) return;
    _zone = Object().GetComponent<engine::TouchZone>();
    if (!_zone) return;
    engine::Ref<ClickListener> self(this);
    _zone->onPress.Add([self] {
        if (self) self->Press();
    });
    _zone->onRelease.Add([self] {
        if (self) self->Release();
    });
}

void ClickListener::Press() {
    isClicked = true;
    mouseDown.Invoke();
}

void ClickListener::Release() {
    isClicked = false;
    mouseUp.Invoke();
}

}  // namespace game
