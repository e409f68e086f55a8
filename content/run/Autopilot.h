#pragma once
#include <cstdint>
#include <vector>

#include "content/scene/GameScenes.h"
#include "content/scene/LevelScene.h"
#include "engine/core/System.h"

namespace content {

/// The built-in driver. It holds and releases the touch zones through the same input
/// path as a finger (pointer events into engine::Input), so add it after the input
/// queue and before the interface toolkit. It hooks the post ahead once the post is
/// ahead and in reach (a wide, good drift on the racing line), lets go when the heading
/// lines up with the next straight (after the half circle for a 180° turn), and flings
/// the hook at the bot when a push hint shows.
class Autopilot : public engine::System {
public:
    /// The levels played, for the turn each post belongs to.
    void SetLevels(const LevelSet& levels);

    void BeginFrame(engine::Engine& engine) override;

private:
    void Press(engine::Engine& engine, bool right);
    void Release(engine::Engine& engine);
    const CornerInfo* CornerAt(const engine::Vec3& post) const;

    std::vector<std::vector<CornerInfo>> _levels;  // corners of level N at index N - 1
    const std::vector<CornerInfo>* _corners = nullptr;  // of the level being played
    bool _holding = false;
    bool _right = false;
    bool _slung = false;
    float _lastYaw = 0.f;
    float _turned = 0.f;
    float _turn = 90.f;
    const CornerInfo* _corner = nullptr;
    uint64_t _swungAround = 0;  // id of the post last swung around
    int _heldFrames = 0;
    int _cooldown = 0;
};

}  // namespace content
