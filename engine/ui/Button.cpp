#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::Click() {
    if (interactable) _onClick.Invoke();
}

Image* Button::TargetImage() const {
    if (Image* i = image.Get()) return i;
    return Object().GetComponent<Image>();
}

void Button::OnDisable() {
    // A button hidden while held must not click when the finger lifts.
    _pointer = PointerIds::kNone;
    _over = false;
}

}  // namespace engine
