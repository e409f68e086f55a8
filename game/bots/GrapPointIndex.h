#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

/// The grapple points of a scene on a grid of square cells in the ground plane, so that a
/// bot's nearest-point search looks at the cells around it instead of every point. It
/// answers exactly as a scan of the list would: the nearest point within reach, ties to
/// the one earlier in the list, destroyed points skipped. Points are expected to stand
/// still; should one move, the grid is rebuilt at the next frame's first search.
class GrapPointIndex {
public:
    /// `cellSize` in world units; about the search reach suits best.
    GrapPointIndex(std::vector<engine::Ref<engine::GameObject>> points, float cellSize);

    const std::vector<engine::Ref<engine::GameObject>>& Points() const { return _points; }

    /// The nearest live point at most `reach` from `position` (3D distance), or null.
    /// `frame` is the engine's frame count: moved points are looked for once per frame.
    engine::GameObject* Nearest(const engine::Vec3& position, float reach, long long frame);

private:
    void Build();
    void CheckForMoves(long long frame);
    /// The same answer from every point in turn: for positions off the grid's arithmetic.
    engine::GameObject* Scan(const engine::Vec3& position, float reach) const;

    std::vector<engine::Ref<engine::GameObject>> _points;
    std::vector<uint64_t> _stamps;  // each point's transform stamp when the grid was built
    float _cell;
    float _minX = 0.f, _minZ = 0.f;
    int _columns = 0, _rows = 0;
    std::vector<uint32_t> _cellStart;  // _columns × _rows + 1 offsets into _entries
    std::vector<uint32_t> _entries;    // point indices, in list order within a cell
    long long _checkedFrame = -1;
};

/// Holds the index the bots of a scene share; it sits on the hook pool, which every bot
/// already looks up.
class GrapPointIndexHolder : public engine::Component {
public:
    std::shared_ptr<GrapPointIndex> index;
};

}  // namespace game
