#pragma once

namespace engine {

class Engine;
class GameObject;

/// A small scene that shows what the renderer draws: a road corner with walls and a
/// grapple post, a car swinging round the post on a rope with tyre smoke, skid marks and
/// a blob shadow, a second car, trees in the fog, a translucent finish banner. For
/// looking at pictures: the GL tests write one.
class RenderDemo {
public:
    /// Builds the scene at run time and returns its root. `animate` lets the car swing
    /// round the post each frame, so smoke and skid marks build up.
    static GameObject& Build(Engine& engine, bool animate = true);
};

}  // namespace engine
