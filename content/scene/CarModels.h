#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/core/ModelsSO.h"

namespace content {

/// The car models: each a body with a cabin and four wheels, the CarInfo record on the
/// body's own object. The player drives the yellow coupe; bots draw from two pools.
struct CarModels {
    /// The player's car model: the garage's default look.
    static engine::Template Player();
    /// The player's car in one of the garage's looks (game::Garage items: six designs,
    /// five paints each). Only the picture differs; the car's frame holds the collider.
    static engine::Template PlayerLook(int item);
    static const char* DesignName(int design);
    static engine::Vec4 PaintColour(int paint);
    /// Three easy-looking designs.
    static std::shared_ptr<const game::ModelsSO> SimplePool();
    /// Two meaner designs.
    static std::shared_ptr<const game::ModelsSO> HardPool();
};

}  // namespace content
