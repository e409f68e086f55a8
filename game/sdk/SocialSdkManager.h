#pragma once
#include "engine/core/Component.h"

namespace game {

/// Starts the social SDK once, on creation; its visibility callback stops game time
/// while the game is hidden.
class SocialSdkManager : public engine::Component {
public:
    void OnCreate() override;

private:
    static void OnInitComplete();
};

}  // namespace game
