#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

/// The drift points popup: shows "+points" of the drift being counted and hides a while
/// after the drift ends. Must not sit on the popup's own object (its routine runs here).
class BonusPoints : public engine::Component {
public:
    /// The popup; only its own object is shown and hidden.
    engine::Ref<engine::Text> _bonusText;
    /// Seconds of game time from the end of a drift to hiding the popup.
    float _disableTime = 2.f;

    void OnCreate() override;
    void OnDestroy() override;

    void UpdateUI();
    /// Starts a DisableUI routine; earlier ones are never cancelled.
    void OnDisableUI();
    /// Waits _disableTime (read at its start), then hides the popup.
    engine::Routine DisableUI();

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
};

}  // namespace game
