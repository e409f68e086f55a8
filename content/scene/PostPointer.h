#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
struct UiTexture;
}  // namespace engine

namespace content {

class ChaseRig;

/// While the post to hook next is off the screen, an arrow at the screen's edge points at
/// it. Sits on the arrow's screen.
class PostPointer : public engine::Component {
public:
    engine::Ref<ChaseRig> rig;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Image> image;
    float inset = 0.08f;  ///< of the screen's width kept between the arrow and the edges

    void OnLateUpdate() override;

    /// The arrows in sixteen directions, side by side: direction k points k × 22.5°
    /// clockwise from the right on the screen. Built once.
    static std::shared_ptr<const engine::UiTexture> Arrows();
    static constexpr int DIRECTIONS = 16;
};

}  // namespace content
