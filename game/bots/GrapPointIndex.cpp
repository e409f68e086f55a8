/*
 * Answers nearest-point queries from a uniform grid over x and z, stored as two flat arrays:
 * offsets per cell and the point indices they delimit. Build fills both arrays from the live
 * points and notes each point's change stamp. Nearest first lets CheckForMoves compare those
 * stamps, which may run Build again, then visits the cells that the reach overlaps and measures
 * true 3D distances there. Input the grid arithmetic cannot take goes to Scan, which walks the
 * list instead.
 */
#include "game/bots/GrapPointIndex.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The grid is searched a little wider than the reach: a float distance may come out a
// hair shorter than one of its own components.
constexpr float kMargin = 1.f;
// No grid grows past this many cells a side; far-flung points then share wider cells.
constexpr int kMaxCellsPerSide = 1024;
}  // namespace

GrapPointIndex::GrapPointIndex(std::vector<engine::Ref<engine::GameObject>> points, float cellSize)
    : _points(std::move(points)), _cell(std::max(cellSize, 1.f)) {
    Build();
}

// A counting sort in two passes: the first counts the points per cell, the second drops each index
// into its cell's slice. Every array is reassigned in full, so it can run again at any time.
// Destroyed points get no entry, and with no live point the grid has zero columns.
void GrapPointIndex::Build() {
    _stamps.assign(_points.size(), 0);
    float maxX = 0.f, maxZ = 0.f;
    bool any = false;
    for (size_t i = 0; i < _points.size(); ++i) {
        engine::GameObject* p = _points[i].Get();
        if (!p) continue;
        _stamps[i] = p->transform.ChangeStamp();
        const engine::Vec3 pos = p->transform.Position();
        if (!any) _minX = maxX = pos.x, _minZ = maxZ = pos.z;
        _minX = std::min(_minX, pos.x), maxX = std::max(maxX, pos.x);
        _minZ = std::min(_minZ, pos.z), maxZ = std::max(maxZ, pos.z);
        any = true;
    }
    float cell = _cell;
    // Doubling applies to both axes, so cells stay square. A span of 5000 with cells of 2 gives
    // 2500, then 1250, then 625 cells, and stops at a cell size of 8.
    while (any && ((maxX - _minX) / cell >= kMaxCellsPerSide || (maxZ - _minZ) / cell >= kMaxCellsPerSide))
        cell *= 2.f;
    _cell = cell;
    _columns = any ? static_cast<int>((maxX - _minX) / cell) + 1 : 0;
    _rows = any ? static_cast<int>((maxZ - _minZ) / cell) + 1 : 0;
    const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    std::vector<uint32_t> cellOf(_points.size(), UINT32_MAX);
    _cellStart.assign(cells + 1, 0);
    for (size_t i = 0; i < _points.size(); ++i) {
        engine::GameObject* p = _points[i].Get();
        if (!p) continue;
        const engine::Vec3 pos = p->transform.Position();
        // The clamp keeps a point on the far edge inside the last column even if the division
        // rounds up.
        int cx = std::clamp(static_cast<int>((pos.x - _minX) / cell), 0, _columns - 1);
        int cz = std::clamp(static_cast<int>((pos.z - _minZ) / cell), 0, _rows - 1);
        cellOf[i] = static_cast<uint32_t>(cz * _columns + cx);
        // Counts go one slot to the right, so that the running sum below turns them into start
        // offsets: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
        ++_cellStart[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _entries.assign(_cellStart.empty() ? 0 : _cellStart.back(), 0);
    std::vector<uint32_t> fill(_cellStart);  // each cell's next free entry
    for (size_t i = 0; i < _points.size(); ++i)
        if (cellOf[i] != UINT32_MAX) _entries[fill[cellOf[i]]++] = static_cast<uint32_t>(i);
}

void GrapPointIndex::CheckForMoves(long long frame) {
    if (frame == _checkedFrame) return;
    _checkedFrame = frame;
    for (size_t i = 0; i < _points.size(); ++i) {
        engine::GameObject* p = _points[i].Get();
        if (p && p->transform.ChangeStamp() != _stamps[i]) {
            // One changed stamp is enough to stop looking, since Build refreshes the stamps of all
            // live points.
            Build();
            return;
        }
    }
}

engine::GameObject* GrapPointIndex::Scan(const engine::Vec3& position, float reach) const {
    engine::GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& ref : _points) {
        engine::GameObject* p = ref.Get();
        if (!p) continue;
        float d = glm::distance(position, p->transform.Position());
        if (d > reach) continue;
        // The strict comparison keeps the earlier point on a tie, the rule Nearest has to match.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

engine::GameObject* GrapPointIndex::Nearest(const engine::Vec3& position, float reach, long long frame) {
    CheckForMoves(frame);
    // Casting a NaN or an infinity to int is undefined, so such input must not reach the cell
    // arithmetic. Height plays no part in the grid and is not tested.
    if (!std::isfinite(position.x) || !std::isfinite(position.z) || !std::isfinite(reach))
        return Scan(position, reach);
    if (_columns == 0 || reach < 0.f) return nullptr;
    const float r = reach + kMargin;
    auto cellRange = [this](float lo, float hi, float origin, int count, int& first, int& last) {
        float a = std::floor((lo - origin) / _cell), b = std::floor((hi - origin) / _cell);
        // Range checks are made on the floats, before any cast, so a far-off position cannot
        // overflow an int. With origin 0, cells of 10 and 5 columns, the span -3 to 23 gives a =
        // -1 and b = 2, hence columns 0 to 2.
        if (b < 0.f || a >= static_cast<float>(count)) return false;
        first = a < 0.f ? 0 : static_cast<int>(a);
        last = b >= static_cast<float>(count) ? count - 1 : static_cast<int>(b);
        return true;
    };
    int x0, x1, z0, z1;
    if (!cellRange(position.x - r, position.x + r, _minX, _columns, x0, x1) ||
        !cellRange(position.z - r, position.z + r, _minZ, _rows, z0, z1))
        return nullptr;
    engine::GameObject* best = nullptr;
    uint32_t bestIndex = 0;
    float bestDistance = 0.f;
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t c = static_cast<size_t>(cz * _columns + cx);
            for (uint32_t k = _cellStart[c]; k < _cellStart[c + 1]; ++k) {
                const uint32_t i = _entries[k];
                engine::GameObject* p = _points[i].Get();
                if (!p) continue;
                float d = glm::distance(position, p->transform.Position());
                if (d > reach) continue;
                // Cells are visited row by row, not in list order, so an equal distance has to be
                // settled by the index.
                if (!best || d < bestDistance || (d == bestDistance && i < bestIndex)) {
                    best = p;
                    bestIndex = i;
                    bestDistance = d;
                }
            }
        }
    return best;
}

}  // namespace game
