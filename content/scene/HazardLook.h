#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

namespace content {

/// The look of a wall that arms itself: striped like a barrier from the start, see-through
/// while it is harmless, blinking once the player's car has driven into it, and solid red
/// and black once it has armed (tagged "Wall").
class HazardLook : public engine::Component {
public:
    engine::Ref<engine::GameObject> idle;   ///< the see-through stripes
    engine::Ref<engine::GameObject> armed;  ///< the solid ones
    engine::MaterialPtr idleLook;
    engine::Vec3 size{1.f};  ///< of the wall's box
    float idleAlpha = 0.5f;

    void OnStart() override;
    void OnUpdate() override;

private:
    bool _triggered = false;
    float _clock = 0.f;
    engine::Ref<engine::GameObject> _player;
};

}  // namespace content
