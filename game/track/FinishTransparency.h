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

    /// Each mesh gets its own copy of its material here, so the fade at the finish
    /// allocates nothing in the race.
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetTransperency();
};

}  // namespace game
