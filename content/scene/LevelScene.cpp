#include "content/scene/LevelScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/level/TrackBuilder.h"
#include "content/scene/ChaseRig.h"
#include "content/scene/DailyScreen.h"
#include "content/scene/Effects.h"
#include "content/scene/GarageScreen.h"
#include "content/scene/HazardLook.h"
#include "content/scene/HookCues.h"
#include "content/scene/Layers.h"
#include "content/scene/LiftAway.h"
#include "content/scene/Palette.h"
#include "content/scene/RecordScreens.h"
#include "content/scene/SceneKit.h"
#include "content/scene/Screens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/core/Constants.h"
#include "game/core/Garage.h"
#include "game/grappling/GrapPoint.h"
#include "game/track/ActiveWall.h"
#include "game/track/FinishTransparency.h"
#include "game/track/HelpTrigger.h"
#include "game/track/WayPointSystem.h"
#include "game/track/Waypoint.h"

namespace content {

using engine::GameObject;
using engine::kUp;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;
using Box = TrackLayout::Box;

namespace {

constexpr float kPostHeight = LevelRules::Sizes::POST_HEIGHT;
constexpr float kTriggerHeight = 4.f;

GameObject& Placed(engine::Engine& e, const char* name, const Box& b) {
    GameObject& o = e.CreateObject(name);
    o.transform.SetPosition(b.center);
    o.transform.SetEulerAngles({0, b.yaw, 0});
    return o;
}

/// A trigger volume standing on the road, tall enough for every car and its sensor.
engine::BoxCollider& AddTrigger(GameObject& o, const Box& b, int layer) {
    o.SetLayer(layer);
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = {b.size.x, std::max(b.size.y, kTriggerHeight), b.size.z};
    c.center = {0, c.size.y * 0.5f - b.size.y * 0.5f, 0};
    return c;
}

/// Broad flat surfaces are cut into cells this size (and into tiles the renderer can skip
/// when out of view), so their light, sheen included, and their fog are worked out at the
/// cells' corners. Walls, whose faces turn to the light, are cut finer.
constexpr float kSurfaceCell = 6.f;
constexpr float kWallCell = 3.f;
constexpr float kTile = 40.f;
/// Scenery tiles whose middle is farther than this from the camera draw their coarser mesh.
constexpr float kFarScenery = 150.f;

/// A material for surfaces cut fine enough to be lit at their corners.
engine::MaterialPtr CornerLit(const Vec4& colour, int drawOrder) {
    auto m = engine::MakeMaterial(colour);
    m->pixelHighlight = false;
    m->drawOrder = drawOrder;
    return m;
}

/// Whether `p` lies inside the convex quad `q` on the ground, at least `margin` from its edges.
bool InsideQuad(const std::array<Vec3, 4>& q, const Vec3& p, float margin) {
    int sign = 0;
    for (size_t k = 0; k < 4; ++k) {
        const Vec3 &a = q[k], &b = q[(k + 1) % 4];
        const float len = std::hypot(b.x - a.x, b.z - a.z);
        if (len < 1e-4f) continue;
        const float side = ((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) / len;
        if (std::abs(side) < margin) return false;
        const int s = side > 0.f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

/// Ground farther than this from every piece of road is never seen: the camera rides a few
/// dozen units behind the car, and the fog is whole 260 units from the camera.
constexpr float kGroundInSight = 300.f;
/// Trees and rocks farther than this from the road are never seen: the camera looks down
/// 40 degrees, and the top of its view meets the ground 100 to 170 units ahead of it.
constexpr float kSceneryInSight = 200.f;

/// The ground's tiles (kTile squares in the ground's own frame, as the ground and the
/// scenery are cut) that lie in sight of the road, and for each the road quads over it, so
/// building the ground costs in proportion to the road's length rather than to the area
/// of the box around the track.
class GroundTiles {
public:
    /// Tiles within `inSight` of a road piece's bounds count as in sight.
    GroundTiles(const Vec3& size, const engine::Mat4& placed, const std::vector<TrackLayout::RoadPiece>& road,
                float inSight)
        : _size(size),
          _nx(std::max(1, static_cast<int>(std::ceil(size.x / kTile)))),
          _nz(std::max(1, static_cast<int>(std::ceil(size.z / kTile)))),
          _toLocal(glm::inverse(placed)),
          _inSight(static_cast<size_t>(_nx) * static_cast<size_t>(_nz), false),
          _quads(_inSight.size()) {
        for (const auto& piece : road) {
            ForEachTile(piece.boundsMin, piece.boundsMax, inSight, [&](size_t t) { _inSight[t] = true; });
            for (const auto& q : piece.surface) {
                engine::Vec2 lo(1e30f), hi(-1e30f);
                for (const Vec3& c : q.corners) {
                    lo = glm::min(lo, engine::Vec2(c.x, c.z));
                    hi = glm::max(hi, engine::Vec2(c.x, c.z));
                }
                ForEachTile(lo, hi, 0.1f, [&](size_t t) { _quads[t].push_back(&q.corners); });
            }
        }
    }

    int TilesX() const { return _nx; }
    int TilesZ() const { return _nz; }
    bool InSight(int tx, int tz) const { return _inSight[Index(tx, tz)]; }
    /// The corners of the road quads that reach over the tile.
    const std::vector<const std::array<Vec3, 4>*>& QuadsOver(int tx, int tz) const {
        return _quads[Index(tx, tz)];
    }
    /// Whether the tile under a point of the ground's own frame is in sight.
    bool InSightAt(float x, float z) const {
        const auto [tx, tz] = TileAt(x, z);
        return InSight(tx, tz);
    }

private:
    // The tile under a point of the ground's own frame (clamped to the ground); the tiles
    // share the ground's size evenly, as BuildGround cuts it.
    std::pair<int, int> TileAt(float x, float z) const {
        return {std::clamp(static_cast<int>((x / _size.x + 0.5f) * static_cast<float>(_nx)), 0, _nx - 1),
                std::clamp(static_cast<int>((z / _size.z + 0.5f) * static_cast<float>(_nz)), 0, _nz - 1)};
    }

    size_t Index(int tx, int tz) const {
        return static_cast<size_t>(tz) * static_cast<size_t>(_nx) + static_cast<size_t>(tx);
    }

    // Every tile that a world rectangle, grown by `margin`, reaches into.
    template <typename F>
    void ForEachTile(engine::Vec2 lo, engine::Vec2 hi, float margin, F&& f) const {
        engine::Vec2 a(1e30f), b(-1e30f);
        for (const engine::Vec2& c : {lo, hi, engine::Vec2(lo.x, hi.y), engine::Vec2(hi.x, lo.y)}) {
            const Vec3 local = Vec3(_toLocal * engine::Vec4(c.x, 0.f, c.y, 1.f));
            a = glm::min(a, engine::Vec2(local.x, local.z));
            b = glm::max(b, engine::Vec2(local.x, local.z));
        }
        const auto [x0, z0] = TileAt(a.x - margin, a.y - margin);
        const auto [x1, z1] = TileAt(b.x + margin, b.y + margin);
        for (int tz = z0; tz <= z1; ++tz)
            for (int tx = x0; tx <= x1; ++tx) f(Index(tx, tz));
    }

    Vec3 _size;
    int _nx, _nz;
    engine::Mat4 _toLocal;
    std::vector<bool> _inSight;
    std::vector<std::vector<const std::array<Vec3, 4>*>> _quads;
};

/// The ground box as drawn: its top in tiles, its sides (seen at the edge of the world) in
/// one mesh. `placed` puts the ground's own frame in the world. The top leaves out the
/// triangles the road covers whole: drawn after the road, they would only fail its depth
/// test, which costs a software rasteriser nearly as much as drawing them.
void BuildGround(engine::Engine& e, GameObject& ground, const Vec3& size, const engine::Mat4& placed,
                 const GroundTiles& tiles) {
    // Drawn after everything standing on it, so what they hide is never shaded.
    auto grass = CornerLit(Palette::GROUND, 2);
    const Vec3 half = size * 0.5f;
    const int tilesX = tiles.TilesX(), tilesZ = tiles.TilesZ();
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            if (!tiles.InSight(tx, tz)) continue;
            const auto& quads = tiles.QuadsOver(tx, tz);
            auto uncovered = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
                const Vec3 w[3] = {Vec3(placed * engine::Vec4(a, 1.f)), Vec3(placed * engine::Vec4(b, 1.f)),
                                   Vec3(placed * engine::Vec4(c, 1.f))};
                for (const auto* q : quads)
                    if (InsideQuad(*q, w[0], 0.05f) && InsideQuad(*q, w[1], 0.05f) &&
                        InsideQuad(*q, w[2], 0.05f))
                        return false;
                return true;
            };
            const float x0 = -half.x + size.x * static_cast<float>(tx) / static_cast<float>(tilesX);
            const float x1 = -half.x + size.x * static_cast<float>(tx + 1) / static_cast<float>(tilesX);
            const float z0 = -half.z + size.z * static_cast<float>(tz) / static_cast<float>(tilesZ);
            const float z1 = -half.z + size.z * static_cast<float>(tz + 1) / static_cast<float>(tilesZ);
            const engine::MeshPtr top = MeshBuilder::Filtered(
                *MeshBuilder::Patch(
                    {Vec3(x0, half.y, z0), Vec3(x0, half.y, z1), Vec3(x1, half.y, z1), Vec3(x1, half.y, z0)},
                    kSurfaceCell),
                uncovered);
            if (!top->indices.empty()) AddMesh(Child(e, ground, "GroundTile"), top, grass);
        }
    // The sides, seen only at the edge of the world, cut like the top so the fog over them
    // is worked out at their corners too.
    AddMesh(ground, MeshBuilder::BoxSides(size, kSurfaceCell), grass);
}

void BuildWalls(engine::Engine& e, const TrackLayout& L) {
    // Long, but cut along their length, so lit and fogged at the corners; their undersides
    // rest on the ground and are never seen.
    auto wallMaterial = CornerLit(Vec4(1), 0);
    auto wallMesh = [](const Vec3& size) {
        return MeshBuilder::WithoutFacing(*MeshBuilder::Box(size, kWallCell), -kUp);
    };
    for (const Box& w : L.walls) {
        GameObject& wall = Placed(e, "Wall", w);
        wall.SetTag(game::Constants::Tags::WALL);
        wall.SetLayer(Layers::WORLD);
        auto& c = wall.AddComponent<engine::BoxCollider>();
        c.size = w.size + Vec3(0, 1.f, 0);  // reaching into the ground: nothing slips under a wall
        c.center = {0, -0.5f, 0};
        c.material.friction = 0.f;
        AddMesh(
            wall,
            MeshBuilder::Merge({
                {wallMesh(w.size - Vec3(0, 0.2f, 0)), MeshBuilder::Placement({0, -0.1f, 0}), Palette::WALL},
                {wallMesh({w.size.x + 0.05f, 0.2f, w.size.z + 0.05f}),
                 MeshBuilder::Placement({0, w.size.y * 0.5f - 0.1f, 0}), Palette::WALL_TOP},
            }),
            wallMaterial);
    }
}

// Whether anyone will see the level: a headless run leaves out the meshes that are only
// drawn (ground, road, paint, scenery), the bulk of a level's load. Walls, posts and cars
// keep theirs: the game reads their bounds.
bool Drawn(const engine::Engine& e) {
    const auto* render = e.FindSystem<engine::RenderSystem>();
    return !render || !render->Unseen();
}

/// The ground's collider, under the whole track.
GameObject& BuildGroundBody(engine::Engine& e, const TrackLayout& L) {
    GameObject& ground = Placed(e, "Ground", L.ground);
    // A layer of its own: every car's crash sensor rests on it, and a pair the crash
    // detector would only ignore is never worked out step after step.
    ground.SetLayer(Layers::GROUND);
    auto& gc = ground.AddComponent<engine::BoxCollider>();
    gc.size = L.ground.size;
    gc.material.friction = 0.f;
    return ground;
}

/// What a run that draws nothing needs of the track: the ground to drive on and the walls.
void BuildUnseenTrack(engine::Engine& e, const TrackLayout& L) {
    BuildGroundBody(e, L);
    BuildWalls(e, L);
}

void BuildTrack(engine::Engine& e, const TrackLayout& L, const GroundTiles& tiles) {
    GameObject& ground = BuildGroundBody(e, L);
    BuildGround(e, ground, L.ground.size, ground.transform.LocalToWorld(), tiles);

    // The road a hair above the ground, one mesh a piece; drawn after what stands on it.
    auto tarmac = CornerLit(Vec4(1), 1);  // the vertex colours show
    for (const auto& piece : L.road) {
        std::vector<MeshBuilder::Part> parts;
        for (const auto& q : piece.surface) {
            std::array<Vec3, 4> corners = q.corners;
            for (Vec3& c : corners) c.y += 0.02f;
            parts.push_back({MeshBuilder::Patch(corners, kSurfaceCell), engine::Mat4(1.f), Palette::ROAD});
        }
        if (!parts.empty()) AddMesh(e.CreateObject("Road"), MeshBuilder::Merge(parts), tarmac);
    }
    // A dashed centre line along the racing line: 3 units of paint, 3 of road.
    std::vector<MeshBuilder::Part> parts;
    for (size_t i = 0; i + 1 < L.racingLine.size(); ++i) {
        const auto& a = L.racingLine[i];
        const auto& b = L.racingLine[i + 1];
        const float len = b.distance - a.distance;
        if (len < 0.01f) continue;
        for (float d = std::ceil(a.distance / 6.f) * 6.f; d < b.distance; d += 6.f) {
            float from = (d - a.distance) / len, to = std::min(1.f, (d + 3.f - a.distance) / len);
            Vec3 p0 = a.position + (b.position - a.position) * from,
                 p1 = a.position + (b.position - a.position) * to;
            float dash = glm::length(p1 - p0);
            if (dash < 0.2f) continue;
            float yaw = glm::degrees(std::atan2(p1.x - p0.x, p1.z - p0.z));
            parts.push_back({MeshBuilder::Plane(0.35f, dash),
                             MeshBuilder::Placement((p0 + p1) * 0.5f + Vec3(0, 0.04f, 0), {0, yaw, 0}),
                             Vec4(0.95f, 0.92f, 0.75f, 1)});
        }
    }
    if (!parts.empty())
        AddMesh(e.CreateObject("RoadLines"), MeshBuilder::Merge(parts), CornerLit(Vec4(1), 0));

    BuildWalls(e, L);
}

/// Trees and rocks on the grass around the track, in one mesh: the world reads at a glance
/// and the speed shows against them. Placed on a jittered grid, never on a road piece.
void BuildScenery(engine::Engine& e, const TrackLayout& L, const GroundTiles& inSight) {
    // Hundreds stand in view at once: as few sides as still read as a round pine, and
    // nothing the camera above never sees (the undersides, the trunk's top in the crown).
    const auto open = [](const engine::MeshPtr& m) { return MeshBuilder::WithoutFacing(*m, -kUp); };
    const auto pine = [&open](int trunkSides, int crownSides) {
        return MeshBuilder::Merge({
            {MeshBuilder::WithoutFacing(*open(MeshBuilder::Cylinder(0.35f, 1.6f, trunkSides)), kUp),
             MeshBuilder::Placement({0, 0.8f, 0}), Vec4(0.45f, 0.3f, 0.18f, 1)},
            {open(MeshBuilder::Cone(1.9f, 3.4f, crownSides)), MeshBuilder::Placement({0, 2.9f, 0}),
             Vec4(0.2f, 0.5f, 0.25f, 1)},
            {open(MeshBuilder::Cone(1.4f, 2.6f, crownSides)), MeshBuilder::Placement({0, 4.3f, 0}),
             Vec4(0.24f, 0.58f, 0.28f, 1)},
        });
    };
    auto tree = pine(6, 8);
    auto rock = open(MeshBuilder::RoundedBox({2.2f, 1.1f, 1.7f}, 0.45f, 1));
    // Far off and in the fog, where a tree is a few dozen pixels tall: fewer sides still, and
    // rocks whose rounding would not show.
    auto farTree = pine(4, 6);
    auto farRock = open(MeshBuilder::Box({2.2f, 1.1f, 1.7f}));
    const Vec3 c = L.ground.center;
    const Vec3 half = L.ground.size * 0.5f;
    // Square tiles of scenery, one mesh each, so the renderer skips the ones out of view.
    const int tilesX = std::max(1, static_cast<int>(std::ceil(L.ground.size.x / kTile)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil(L.ground.size.z / kTile)));
    std::vector<std::vector<MeshBuilder::Part>> tiles(static_cast<size_t>(tilesX * tilesZ));
    uint32_t h = 2166136261u;
    auto next = [&h] {
        h ^= h << 13, h ^= h >> 17, h ^= h << 5;
        return static_cast<float>(h % 10000u) / 10000.f;
    };
    const float step = 9.f;
    for (float x = c.x - half.x + 4.f; x < c.x + half.x - 4.f; x += step)
        for (float z = c.z - half.z + 4.f; z < c.z + half.z - 4.f; z += step) {
            Vec3 p{x + (next() - 0.5f) * step * 0.8f, 0.f, z + (next() - 0.5f) * step * 0.8f};
            if (!inSight.InSightAt(p.x - c.x, p.z - c.z)) {
                // Never seen: skipped, but the draws it would take are taken, so every tree
                // in sight stands where it would anyway.
                if (next() >= 0.35f) next(), next();
                continue;
            }
            bool onRoad = false;
            for (const auto& piece : L.road)
                if (p.x > piece.boundsMin.x - 4.f && p.x < piece.boundsMax.x + 4.f &&
                    p.z > piece.boundsMin.y - 4.f && p.z < piece.boundsMax.y + 4.f) {
                    onRoad = true;
                    break;
                }
            float pick = next();
            if (onRoad || pick < 0.35f) continue;
            float scale = 0.7f + next() * 0.7f;
            bool isRock = pick > 0.9f;
            const int tx = std::clamp(static_cast<int>((p.x - (c.x - half.x)) / kTile), 0, tilesX - 1);
            const int tz = std::clamp(static_cast<int>((p.z - (c.z - half.z)) / kTile), 0, tilesZ - 1);
            tiles[static_cast<size_t>(tz * tilesX + tx)].push_back(
                {isRock ? rock : tree, MeshBuilder::Placement(p, {0, next() * 360.f, 0}, Vec3(scale)),
                 isRock ? Vec4(0.6f, 0.6f, 0.62f, 1) : Vec4(1)});
        }
    // Low-poly and small on screen: lit at the corners, sheen included.
    auto foliage = CornerLit(Vec4(1), 0);
    for (const auto& parts : tiles) {
        if (parts.empty()) continue;
        std::vector<MeshBuilder::Part> farParts = parts;
        for (MeshBuilder::Part& part : farParts) part.mesh = part.mesh == rock ? farRock : farTree;
        auto& r = AddMesh(e.CreateObject("Scenery"), MeshBuilder::Merge(parts), foliage);
        r.farMesh = MeshBuilder::Merge(farParts);
        r.farDistance = kFarScenery;
    }
}

void BuildPosts(engine::Engine& e, const TrackLayout& L) {
    for (const auto& p : L.posts) BuildGrapPost(e, p.position);
}

/// Stripes across a box, a unit wide each, alternating two colours.
engine::MeshPtr Stripes(const Vec3& size, Vec4 a, Vec4 b) {
    std::vector<MeshBuilder::Part> parts;
    const int count = std::max(2, static_cast<int>(std::round(size.x)));
    const float w = size.x / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        parts.push_back(
            {MeshBuilder::Box({w, size.y, size.z}),
             MeshBuilder::Placement({-size.x * 0.5f + w * (static_cast<float>(i) + 0.5f), 0.f, 0.f}),
             (i % 2) ? b : a});
    return MeshBuilder::Merge(parts);
}

/// A wall that arms itself reads as a barrier: yellow and black and see-through while it is
/// harmless, red and black and solid once armed.
void BuildHazard(engine::Engine& e, GameObject& wall, const Vec3& size) {
    auto& look = wall.AddComponent<HazardLook>();
    look.size = size;
    look.idleLook = engine::MakeMaterial(Vec4(1.f, 1.f, 1.f, look.idleAlpha), true);
    GameObject& idle = Child(e, wall, "Idle");
    AddMesh(idle, Stripes(size, Palette::HAZARD, Palette::HAZARD_DARK), look.idleLook);
    GameObject& armed = Child(e, wall, "Armed");
    AddMesh(armed, Stripes(size + Vec3(0.f, 0.6f, 0.2f), Palette::WALL, Palette::HAZARD_DARK),
            VertexColours());
    armed.transform.SetLocalPosition({0.f, 0.3f, 0.f});
    look.idle = &idle;
    look.armed = &armed;
}

void BuildTrackObjects(engine::Engine& e, const TrackLayout& L) {
    engine::GameObject& hookPool = e.CreateObject("HookPool");
    hookPool.SetTag(game::Constants::Tags::HOOK_POOL);
    hookPool.transform.ReserveChildren(64);  // two hooks a car join it at their first throws

    auto& system = e.CreateObject("WayPointSystem").AddComponent<game::WayPointSystem>();
    for (const auto& w : L.waypoints) {
        GameObject& o = e.CreateObject("Waypoint");
        o.transform.SetPosition(w.hasTrigger ? w.trigger.center : w.position);
        if (w.hasTrigger) {
            o.transform.SetEulerAngles({0, w.trigger.yaw, 0});
            o.SetTag(game::Constants::Tags::WAYPOINT);
            AddTrigger(o, w.trigger, Layers::PLAYER_TRIGGERS);
            o.AddComponent<game::Waypoint>();
        }
        system._waypoints.push_back(&o);
    }

    for (const auto& h : L.hints) {
        GameObject& o = Placed(e, "Hint", h.trigger);
        AddTrigger(o, h.trigger, Layers::PLAYER_TRIGGERS);
        auto& hint = o.AddComponent<game::HelpTrigger>();
        hint._hintId = h.hintId;
        GameObject* hand = nullptr;
        GameObject& canvas = Screens::BuildHint(e, h.hintId, hand);
        canvas.transform.SetParent(&o.transform, false);  // goes with the hint when it removes itself
        hint._hintCanvas = &canvas;
        hint._hintHand = hand;
    }

    for (const auto& a : L.activeWalls) {
        GameObject& o = Placed(e, "ActiveWall", a.box);
        AddTrigger(o, a.box, Layers::ACTIVE_WALLS);
        o.AddComponent<game::ActiveWall>();
        BuildHazard(e, o, a.box.size);
    }

    if (L.finish) {
        const auto& f = *L.finish;
        GameObject& line = Placed(e, "FinishLine", f.line);
        line.SetTag(game::Constants::Tags::FINISH);
        AddTrigger(line, f.line, Layers::PLAYER_TRIGGERS);
        // A chequered strip on the road and an arch over it; the arch fades once the race is over.
        std::vector<MeshBuilder::Part> squares;
        const int across = 12;
        const float cell = f.line.size.x / across;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < 2; ++j)
                squares.push_back({MeshBuilder::Plane(cell, cell),
                                   MeshBuilder::Placement({-f.line.size.x * 0.5f + cell * (i + 0.5f),
                                                           0.05f - f.line.size.y * 0.5f, cell * (j - 0.5f)}),
                                   ((i + j) % 2) ? Palette::FINISH_DARK : Palette::FINISH_WHITE});
        AddMesh(Child(e, line, "Chequers"), MeshBuilder::Merge(squares), VertexColours());

        auto& fade = e.CreateObject("FinishFade").AddComponent<game::FinishTransparency>();
        GameObject& arch = e.CreateObject("FinishArch");
        arch.transform.SetPosition(f.pose.position);
        arch.transform.SetEulerAngles({0, f.pose.yaw, 0});
        const float half = f.line.size.x * 0.5f + 0.8f;
        auto piece = [&](const char* name, Vec3 at, engine::MeshPtr mesh, Vec4 colour) -> GameObject& {
            GameObject& o = Child(e, arch, name, at);
            auto& r = AddMesh(o, mesh, engine::MakeMaterial(colour, true));
            fade._meshes.push_back(&r);
            return o;
        };
        piece("PillarLeft", {-half, 4.f, 0}, MeshBuilder::Box({0.8f, 8.f, 0.8f}), Palette::ARCH);
        piece("PillarRight", {half, 4.f, 0}, MeshBuilder::Box({0.8f, 8.f, 0.8f}), Palette::ARCH);
        // The banner would hang between the camera and the stopped car: it rises away.
        piece("Banner", {0, 8.4f, 0}, MeshBuilder::Box({half * 2.f + 0.8f, 1.6f, 0.5f}),
              Palette::FINISH_WHITE)
            .AddComponent<LiftAway>();

        for (const auto& c : f.crackers) {
            GameObject& cracker = e.Instantiate(Effects::Confetti());
            cracker.transform.SetPosition(c.position + Vec3(0, 0.5f, 0));
            // The emitter shoots along its local up: lean it over the road.
            cracker.transform.SetEulerAngles({-30.f, c.yaw, 0});
        }
    }
}

/// The timing cues of the player's car: the ring and halo on the post the hook would catch,
/// the chevrons along a swing's exit, the edge arrow and the "LET GO" label.
void BuildCues(engine::Engine& e, GameObject& player) {
    auto* rig = player.GetComponentInChildren<ChaseRig>();
    if (!rig) return;
    GameObject& letGo = Screens::BuildCues(e, *rig);
    GameObject& cues = e.CreateObject("HookCues");
    auto& c = cues.AddComponent<HookCues>();
    c.rig = rig;
    c.letGo = &letGo;
    auto glow = [](Vec4 colour) {
        auto m = engine::MakeMaterial(colour, true);
        m->unlit = true;
        return m;
    };
    c.ringLook = glow(Vec4(0.25f, 1.f, 0.8f, 0.75f));
    GameObject& ring = e.CreateObject("NowRing");
    AddMesh(ring, MeshBuilder::Cylinder(2.4f, 0.06f, 32), c.ringLook);
    GameObject& halo = e.CreateObject("NowHalo");
    AddMesh(halo, MeshBuilder::Sphere(1.4f, 16), glow(Vec4(0.35f, 1.f, 0.85f, 0.35f)));
    c.ring = &ring;
    c.halo = &halo;
    ring.SetActive(false);
    halo.SetActive(false);

    // A row of chevrons on the road, pointing along the exit.
    std::vector<MeshBuilder::Part> parts;
    for (int i = 0; i < 6; ++i) {
        const float z = 4.f + 7.f * static_cast<float>(i);
        for (int arm = -1; arm <= 1; arm += 2)
            parts.push_back({MeshBuilder::Box({1.1f, 0.04f, 4.6f}),
                             MeshBuilder::Placement({1.5f * static_cast<float>(arm), 0.f, z - 1.7f},
                                                    {0.f, -40.f * static_cast<float>(arm), 0.f}),
                             Vec4(1)});
    }
    c.chevronLook = glow(Vec4(1.f, 1.f, 1.f, 0.4f));
    GameObject& chevrons = e.CreateObject("ExitChevrons");
    AddMesh(chevrons, MeshBuilder::Merge(parts), c.chevronLook);
    c.chevrons = &chevrons;
    chevrons.SetActive(false);
}

}  // namespace

GameObject& BuildGrapPost(engine::Engine& e, const Vec3& position) {
    // The look is shared by every post of every level: built once.
    struct Look {
        engine::MaterialPtr idle = engine::MakeMaterial(Palette::POST_IDLE);
        engine::MaterialPtr active = [] {
            auto m = engine::MakeMaterial(Palette::POST_ACTIVE);
            m->specular = 0.6f;
            return m;
        }();
        engine::MaterialPtr base = engine::MakeMaterial(Palette::POST_BASE);
        engine::MeshPtr post = MeshBuilder::Merge({
            {MeshBuilder::Cylinder(0.5f, kPostHeight, 16), MeshBuilder::Placement({0, kPostHeight * 0.5f, 0}),
             Vec4(1)},
            {MeshBuilder::Sphere(LevelRules::Sizes::POST_RADIUS, 14),
             MeshBuilder::Placement({0, kPostHeight, 0}), Vec4(1)},
        });
        engine::MeshPtr foot = MeshBuilder::Cylinder(1.3f, 0.5f, 20);
    };
    static const Look look;
    GameObject& post = e.CreateObject("GrapPoint");
    post.SetTag(game::Constants::Tags::GRAP_POINT);
    post.SetLayer(Layers::POSTS);
    post.transform.SetPosition(position);
    auto& renderer = AddMesh(post, look.post, look.idle);
    auto& c = post.AddComponent<engine::CapsuleCollider>();
    c.radius = LevelRules::Sizes::POST_RADIUS;
    c.height = kPostHeight + 2.f * LevelRules::Sizes::POST_RADIUS;  // end to end: up to the top of the knob
    c.center = {0, kPostHeight * 0.5f, 0};
    auto& gp = post.AddComponent<game::GrapPoint>();
    gp._active = look.active;
    gp.unactive = look.idle;
    gp._meshRenderer = &renderer;
    AddMesh(Child(e, post, "Base", {0, 0.25f, 0}), look.foot, look.base);
    return post;
}

std::vector<engine::SceneStep> LevelSceneSteps(std::shared_ptr<const LevelDesc> desc, const CarSounds& sounds,
                                               int dailyDate) {
    auto layout = std::make_shared<TrackLayout>(BuildTrackLayout(*desc));
    std::vector<engine::SceneStep> steps;
    steps.push_back([layout](engine::Engine& e) {
        if (auto* render = e.FindSystem<engine::RenderSystem>())
            render->Settings().fogColor = Vec3(Palette::FOG);
        if (!Drawn(e)) {
            BuildUnseenTrack(e, *layout);
            return;
        }
        const engine::Mat4 placed = MeshBuilder::Placement(layout->ground.center, {0, layout->ground.yaw, 0});
        BuildTrack(e, *layout, GroundTiles(layout->ground.size, placed, layout->road, kGroundInSight));
        BuildScenery(e, *layout, GroundTiles(layout->ground.size, placed, layout->road, kSceneryInSight));
    });
    steps.push_back([layout](engine::Engine& e) {
        BuildPosts(e, *layout);
        BuildTrackObjects(e, *layout);
    });
    steps.push_back([layout, desc, sounds, dailyDate](engine::Engine& e) {
        std::vector<CornerInfo> corners = CornersOf(*desc, *layout);
        LevelScreens screens = Screens::BuildLevel(e, desc->popupHideTime, corners, dailyDate != 0);
        RecordScreens::Build(e, screens, desc->starCoins, dailyDate);
        DailyScreen::Build(e, screens, dailyDate);
        PlayerHookups hookups{screens.leftZone, screens.rightZone, screens.goodDriftText, desc->playerReach,
                              corners};
        hookups.look = game::Garage::CurrentItem(e.FindSystem<engine::SettingsStore>());
        const auto& p = layout->playerStart;
        GameObject& player = CarFactory::Player(e, p.position, p.yaw, hookups, sounds);
        GarageScreen::Build(e, screens, player);
        BuildCues(e, player);
        for (const auto& b : layout->botStarts)
            CarFactory::Bot(e, b.position, b.yaw, desc->botReach, desc->botWheelSpin, sounds);
    });
    return steps;
}

std::vector<CornerInfo> CornersOf(const LevelDesc& desc, const TrackLayout& layout) {
    std::vector<CornerInfo> out;
    for (const auto& post : layout.posts) {
        const auto& piece = desc.pieces[static_cast<size_t>(post.pieceIndex)];
        out.push_back({post.position, piece.side, TurnDegrees(piece.kind), piece.radius});
    }
    return out;
}

}  // namespace content
