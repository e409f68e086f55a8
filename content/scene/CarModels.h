#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "game/core/ModelsSO.h"

namespace content {

/// The car models: each a body with a cabin and four wheels, the CarInfo record on the
/// body's own object. The player drives the yellow coupe; bots draw from two pools.
struct CarModels {
    /// The player's car model.
    static engine::Template Player();
    /// Three easy-looking designs.
    static std::shared_ptr<const game::ModelsSO> SimplePool();
    /// Two meaner designs.
    static std::shared_ptr<const game::ModelsSO> HardPool();
};

}  // namespace content
