#pragma once
#include <memory>

namespace engine {

/// Shared flag that an object clears when it is destroyed; handles keep it alive.
struct LifeToken {
    bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

}  // namespace engine
