#pragma once
#include <functional>

namespace engine {

class Engine;
class GameObject;

/// A stored object tree that the game copies at run time: a function that builds a
/// fresh tree (no parent, at the template's own placement) and returns its root.
struct Template {
    std::function<GameObject&(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
