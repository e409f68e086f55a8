#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace game {
class CarMovement;
}

namespace content {

/// Streaks rushing down the screen's edges while a speed boost runs. Sits on their screen;
/// the streaks are its children's images.
class SpeedLines : public engine::Component {
public:
    struct Streak {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Image> image;
        float x = 0.f;      ///< fraction of the screen's width
        float phase = 0.f;  ///< 0 to 1, where in its run it starts
    };
    std::vector<Streak> streaks;
    float rush = 2.2f;     ///< screens a second
    float linger = 0.35f;  ///< seconds the lines stay after the speed last rose
    float alpha = 0.85f;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<game::CarMovement> _car;
    float _lastSpeed = 0.f;
    float _sinceRise = 1e9f;
    float _strength = 0.f;
    float _clock = 0.f;
};

}  // namespace content
