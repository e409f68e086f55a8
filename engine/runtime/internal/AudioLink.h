#pragma once

namespace engine {

class Engine;

/// Ties the audio system to the rest of the engine: the listener takes the main camera's
/// lens (its place and its view), and the whole output pauses while the platform says the
/// window or page is hidden. Call it once the platform, the renderer and the audio system
/// are all added.
void LinkAudio(Engine& engine);

}  // namespace engine
