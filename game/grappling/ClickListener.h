#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CallbackList.h"

namespace engine {
class TouchZone;
}

namespace game {

/// One touch zone of the player: held while pressed. Listens to the engine TouchZone on
/// its own object; Press and Release can also be called directly.
class ClickListener : public engine::Component {
public:
    engine::CallbackList mouseDown;  ///< run on press
    engine::CallbackList mouseUp;    ///< run on release
    bool isClicked = false;

    void OnCreate() override;
    /// Catches a zone added after this component.
    void OnStart() override;

    void Press();
    void Release();

private:
    void ListenToZone();
    engine::Ref<engine::TouchZone> _zone;
};

}  // namespace game
