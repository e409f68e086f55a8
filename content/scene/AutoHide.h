#pragma once
#include "engine/core/Component.h"

namespace content {

/// Hides its object a while after each time it is shown, with a short pop on showing:
/// the congratulation overlay and the good-drift label use it.
class AutoHide : public engine::Component {
public:
    float seconds = 1.2f;  ///< scaled game time from showing to hiding
    float pop = 1.25f;     ///< scale at the moment of showing, easing back to 1

    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Routine HideLater();
    float _shown = 0.f;
};

}  // namespace content
