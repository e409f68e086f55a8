#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerIds.h"
#include "engine/ui/CallbackList.h"

namespace engine {

class Image;

/// A pressable area (the rectangle of its object). A press that starts on the button and
/// ends on it is a click, which runs the listeners in the order they were added. While
/// held, the button and what lies below it shrink a little and its image darkens. A
/// pointer pressed on a button never reaches a touch zone.
class Button : public Component {
public:
    /// The image that shows the button's state; empty: the Image on the button's object.
    Ref<Image> image;
    bool interactable = true;
    /// A key that clicks the button while it shows and nothing blocks it (the topmost such
    /// button takes the key); a Left or Right key taken so presses no touch zone.
    std::optional<InputKey> key;
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};  ///< multiplies the image colour while held
    float pressedScale = 0.94f;                  ///< scale about the centre while held

    void AddListener(std::function<void()> listener) { _onClick.Add(std::move(listener)); }
    void RemoveAllListeners() { _onClick.Clear(); }
    size_t ListenerCount() const { return _onClick.Count(); }

    /// Runs the listeners as a click does (nothing when not interactable).
    void Click();
    /// A pointer holds the button and is over it.
    bool IsPressed() const { return _pointer != PointerIds::kNone && _over; }
    /// `image`, or the Image on this object, or null.
    Image* TargetImage() const;

    void OnDisable() override;

private:
    friend class UiSystem;
    CallbackList _onClick;
    int _pointer = PointerIds::kNone;  // the pointer that pressed the button
    bool _over = false;                // that pointer is over the button
};

}  // namespace engine
