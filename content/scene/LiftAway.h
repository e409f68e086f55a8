#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace content {

/// Once the race is finished, lifts its object up and out of the picture, easing out: the
/// finish arch's banner, which would otherwise hang between the camera and the stopped car.
class LiftAway : public engine::Component {
public:
    float height = 40.f;   ///< units it rises
    float seconds = 1.2f;  ///< game seconds it takes

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vec3 _rest{0.f};
    float _time = 0.f;
};

}  // namespace content
