#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerIds.h"
#include "engine/ui/CallbackList.h"

namespace engine {

/// A screen area (the rectangle of its object) that reports presses and releases, such
/// as the left and right halves the player holds to steer. A finger or the mouse that
/// goes down inside the zone (and not on a button) holds it until that same pointer
/// lifts, wherever it has moved by then; `key`, when set, holds it while that key is
/// down. The zone is pressed while anything holds it: onPress runs when the first holder
/// arrives, onRelease when the last one leaves, also when the zone is disabled or hidden
/// (but not when it is destroyed). Like every interface element it works inside the
/// tree of a shown Canvas.
class TouchZone : public Component {
public:
    TouchZone() { _holders.reserve(4); }  // fingers and keys: a first press allocates nothing
    std::optional<InputKey> key;
    CallbackList onPress;
    CallbackList onRelease;

    bool IsPressed() const { return !_holders.empty(); }

    /// Scripted presses (autoplay, recorded input, tests): one holder of their own.
    void Press() { PressBy(PointerIds::kScript); }
    void Release() { ReleaseBy(PointerIds::kScript); }

    /// Holders are pointer ids, or PointerIds::kKeys and kScript; a holder that already
    /// holds the zone is not counted twice.
    void PressBy(int holder);
    void ReleaseBy(int holder);
    bool IsHeldBy(int holder) const;

    /// A locked zone takes no input: presses are ignored, and a holder that lets go is
    /// let go of only when the lock ends, so the game sees nothing while it is paused.
    void SetLocked(bool locked);
    bool IsLocked() const { return _locked; }

    void OnDisable() override;

private:
    std::vector<int> _holders;
    std::vector<int> _lettingGo;  // holders that let go while the zone was locked
    bool _locked = false;
};

}  // namespace engine
