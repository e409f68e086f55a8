#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// Fades the meshes of the finish area to a faint white once the race is finished.
class FinishTransparency : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;

    void OnUpdate() override;

private:
    void SetTransperency();
};

}  // namespace game
