#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// A grapple point of the track: shows whether it is the hookable target.
class GrapPoint : public engine::Component {
public:
    engine::MaterialPtr _active;   ///< look of a hookable target
    engine::MaterialPtr unactive;  ///< look of any other point
    engine::Ref<engine::MeshRenderer> _meshRenderer;

    void OnStart() override;
    void SetMaterial(bool active);
};

}  // namespace game
