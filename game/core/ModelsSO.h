#pragma once
#include <vector>

#include "engine/core/Template.h"

namespace game {

/// A data asset listing car-model templates, in the asset's own order.
class ModelsSO {
public:
    std::vector<engine::Template> _carModels;
    /// The list itself, not a copy.
    const std::vector<engine::Template>& GetModels() const { return _carModels; }
};

}  // namespace game
