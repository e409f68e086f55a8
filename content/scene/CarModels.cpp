#include "content/scene/CarModels.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "content/scene/Palette.h"
#include "content/scene/SceneKit.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CarInfo.h"
#include "game/core/Garage.h"

namespace content {

using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

/// Proportions and colours of one design.
struct Design {
    const char* name;
    Vec3 body;          // width, height, length
    Vec3 cabin;         // width, height, length
    float cabinOffset;  // along z from the body's centre
    float wheelRadius;
    float wheelWidth;
    float wheelBase;  // half the distance between the axles
    Vec4 paint;
    Vec4 trim;
    bool spoiler;
};

/// The meshes of one design at one level of detail.
struct CarMeshes {
    engine::MeshPtr body, cabin, wheel;
};

engine::MeshPtr WheelMesh(float radius, float width, int sides) {
    static std::map<std::tuple<float, float, int>, engine::MeshPtr> cache;
    auto key = std::make_tuple(radius, width, sides);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Mostly hidden under the body: a few sides still read as round while they spin.
    auto tyre = MeshBuilder::Cylinder(radius, width, sides);
    auto rim = MeshBuilder::Cylinder(radius * 0.55f, width * 1.06f, sides * 2 / 3);
    auto hub = MeshBuilder::Box({width * 1.1f, radius * 0.35f, radius * 1.05f});
    engine::MeshPtr m = MeshBuilder::Merge({
        {tyre, MeshBuilder::Placement({0, 0, 0}, {0, 0, 90}), Palette::TYRE},
        {rim, MeshBuilder::Placement({0, 0, 0}, {0, 0, 90}), Palette::RIM},
        {hub, MeshBuilder::Placement({0, 0, 0}),
         Vec4(0.6f, 0.62f, 0.66f, 1.f)},  // a spoke that shows the spin
    });
    cache[key] = m;
    return m;
}

/// `round` facets a rounded edge. A car is a few dozen pixels across on a phone: two keep
/// its outline soft and its smooth normals the shading; one is enough once it is far off.
CarMeshes BuildMeshes(const Design& d, int round, int wheelSides) {
    CarMeshes m;
    m.body = MeshBuilder::Merge({
        {MeshBuilder::RoundedBox(d.body, 0.22f, round), MeshBuilder::Placement({0, 0, 0}), d.paint},
        {MeshBuilder::Box({d.body.x * 0.82f, 0.08f, 0.3f}),
         MeshBuilder::Placement({0, -d.body.y * 0.15f, d.body.z * 0.5f + 0.02f}), d.trim},  // grille
        {MeshBuilder::Box({d.body.x * 0.2f, 0.12f, 0.06f}),
         MeshBuilder::Placement({-d.body.x * 0.32f, d.body.y * 0.15f, d.body.z * 0.5f}),
         Vec4(1, 0.98f, 0.8f, 1)},
        {MeshBuilder::Box({d.body.x * 0.2f, 0.12f, 0.06f}),
         MeshBuilder::Placement({d.body.x * 0.32f, d.body.y * 0.15f, d.body.z * 0.5f}),
         Vec4(1, 0.98f, 0.8f, 1)},
        {MeshBuilder::Box({d.body.x * 0.25f, 0.1f, 0.06f}),
         MeshBuilder::Placement({-d.body.x * 0.3f, d.body.y * 0.15f, -d.body.z * 0.5f}),
         Vec4(0.9f, 0.1f, 0.1f, 1)},
        {MeshBuilder::Box({d.body.x * 0.25f, 0.1f, 0.06f}),
         MeshBuilder::Placement({d.body.x * 0.3f, d.body.y * 0.15f, -d.body.z * 0.5f}),
         Vec4(0.9f, 0.1f, 0.1f, 1)},
    });
    std::vector<MeshBuilder::Part> cabinParts = {
        {MeshBuilder::RoundedBox(d.cabin, 0.25f, round), MeshBuilder::Placement({0, 0, 0}), Palette::GLASS},
        {MeshBuilder::RoundedBox({d.cabin.x * 1.02f, 0.12f, d.cabin.z * 0.9f}, 0.05f, 1),
         MeshBuilder::Placement({0, d.cabin.y * 0.5f, 0}), d.paint},
    };
    if (d.spoiler) {
        cabinParts.push_back({MeshBuilder::Box({d.body.x * 0.95f, 0.08f, 0.45f}),
                              MeshBuilder::Placement({0, 0.25f, -d.cabinOffset - d.body.z * 0.45f}), d.trim});
    }
    m.cabin = MeshBuilder::Merge(cabinParts);
    m.wheel = WheelMesh(d.wheelRadius, d.wheelWidth, wheelSides);
    return m;
}

/// Beyond this distance from the camera a car is drawn with its coarser meshes.
constexpr float kFarCar = 60.f;

/// A design's pieces as they stand in its model: where the body and the wheels sit, and
/// the meshes that give their shapes.
struct Pieces {
    float axle;        // the wheels' height, their radius
    float wheelX;      // the wheels' distance from the middle
    float wheelBase;   // half the distance between the axles
    Vec3 bodyAt;       // the body's place in the model
    float lift = 0.f;  // how much higher the drawn body stands than `bodyAt`
    CarMeshes near, far;
};

Pieces PiecesOf(const Design& d) {
    return {d.wheelRadius,
            d.body.x * 0.5f - d.wheelWidth * 0.3f,
            d.wheelBase,
            Vec3(0, d.wheelRadius + d.body.y * 0.5f, 0),
            0.f,
            BuildMeshes(d, 2, 12),
            BuildMeshes(d, 1, 9)};
}

/// `mesh` drawn `by` away from its own origin.
engine::MeshPtr Shifted(const engine::MeshPtr& mesh, const Vec3& by) {
    return MeshBuilder::Merge({{mesh, MeshBuilder::Placement(by), Vec4(1.f)}});
}

/// A design on another's chassis: the body and the wheels stand where the chassis has them
/// and keep its shapes for colliding (a wreck breaks into them), while the design's own
/// meshes are drawn. The wheels are the chassis's size in the design's width, so they turn
/// about their own axles; the body and cabin sit on them as they would on the design's own.
Pieces OnChassis(const Design& d, const Design& chassis) {
    Design look = d;
    look.wheelRadius = chassis.wheelRadius;
    look.wheelBase = chassis.wheelBase;
    Pieces own = PiecesOf(look);
    Pieces p = PiecesOf(chassis);
    const Vec3 lift = own.bodyAt - p.bodyAt;
    p.lift = lift.y;
    p.near.cabin = own.near.cabin;
    p.far.cabin = own.far.cabin;
    p.near.body = Shifted(own.near.body, lift);
    p.far.body = Shifted(own.far.body, lift);
    p.near.wheel = own.near.wheel;
    p.far.wheel = own.far.wheel;
    return p;
}

/// A model of `d`, on `chassis` when given (see OnChassis). Its meshes are built with its
/// first car, so the garage's thirty looks cost nothing until one is shown.
engine::Template MakeModel(const Design& d, const Design* chassis = nullptr) {
    struct Built {
        Pieces pieces;
        CarMeshes hull;  // the shapes the pieces collide with, when they differ from what is drawn
    };
    auto built = std::make_shared<std::optional<Built>>();
    const std::optional<Design> under = chassis ? std::optional<Design>(*chassis) : std::nullopt;
    return engine::Template{[design = d, under, built](engine::Engine& e) -> engine::GameObject& {
        if (!*built)
            *built = Built{under ? OnChassis(design, *under) : PiecesOf(design),
                           under ? BuildMeshes(*under, 2, 12) : CarMeshes{}};
        const Pieces& pieces = (*built)->pieces;
        const CarMeshes& hull = (*built)->hull;
        engine::GameObject& model = e.CreateObject(std::string("CarModel ") + design.name);
        auto add = [](engine::GameObject& o, const engine::MeshPtr& mesh, const engine::MeshPtr& farMesh,
                      const engine::MeshPtr& shape) -> engine::MeshRenderer& {
            engine::MeshRenderer& r = AddMesh(o, shape ? shape : mesh, VertexColours());
            if (shape) r.mesh = mesh;
            r.farMesh = farMesh;
            r.farDistance = kFarCar;
            return r;
        };
        engine::GameObject& body = Child(e, model, "Body", pieces.bodyAt);
        engine::MeshRenderer& bodyRenderer = add(body, pieces.near.body, pieces.far.body, hull.body);
        // The cabin sits on the drawn body.
        const float bodyTop = design.body.y * 0.5f + pieces.lift;
        engine::GameObject& cabin =
            Child(e, body, "Cabin", {0, bodyTop + design.cabin.y * 0.5f - 0.05f, design.cabinOffset});
        add(cabin, pieces.near.cabin, pieces.far.cabin, nullptr);
        auto wheel = [&](const char* name, float sx, float sz) -> engine::GameObject& {
            engine::GameObject& w =
                Child(e, model, name, {sx * pieces.wheelX, pieces.axle, sz * pieces.wheelBase});
            add(w, pieces.near.wheel, pieces.far.wheel, hull.wheel);
            return w;
        };
        auto& info = body.AddComponent<game::CarInfo>();
        info.wheelFrontLeft = &wheel("WheelFrontLeft", -1, 1);
        info.wheelFrontRight = &wheel("WheelFrontRight", 1, 1);
        info.wheelBackLeft = &wheel("WheelBackLeft", -1, -1);
        info.wheelBackRight = &wheel("WheelBackRight", 1, -1);
        info.car = &bodyRenderer;
        return model;
    }};
}

// One design a row: the columns read across the table.
// clang-format off
const Design kCoupe{"Coupe", {2.0f, 0.62f, 4.1f}, {1.6f, 0.55f, 1.9f}, -0.25f, 0.42f, 0.42f, 1.35f,
                    Palette::PLAYER_BODY, Vec4(0.15f, 0.15f, 0.17f, 1), false};

const Design kSimple[] = {
    {"Hatch", {1.95f, 0.7f, 3.6f}, {1.6f, 0.62f, 1.9f}, -0.35f, 0.42f, 0.4f, 1.2f, Vec4(0.9f, 0.22f, 0.2f, 1),
     Vec4(0.2f, 0.2f, 0.22f, 1), false},
    {"Van", {2.05f, 1.0f, 4.3f}, {1.85f, 0.7f, 3.0f}, -0.45f, 0.44f, 0.42f, 1.45f, Vec4(0.2f, 0.45f, 0.92f, 1),
     Vec4(0.9f, 0.9f, 0.92f, 1), false},
    {"Buggy", {1.9f, 0.55f, 3.3f}, {1.4f, 0.5f, 1.4f}, -0.4f, 0.55f, 0.5f, 1.15f, Vec4(0.26f, 0.74f, 0.32f, 1),
     Vec4(0.12f, 0.12f, 0.12f, 1), false},
};

// A row added here enters HardPool without further changes, as the loop there runs over the whole
// table; kSimple and SimplePool work the same way.
const Design kHard[] = {
    {"Racer", {2.1f, 0.5f, 4.4f}, {1.4f, 0.45f, 1.7f}, -0.3f, 0.42f, 0.48f, 1.5f, Vec4(0.52f, 0.25f, 0.85f, 1),
     Vec4(0.95f, 0.95f, 0.95f, 1), true},
    {"Muscle", {2.15f, 0.7f, 4.5f}, {1.65f, 0.55f, 1.8f}, -0.5f, 0.46f, 0.5f, 1.5f, Vec4(0.14f, 0.15f, 0.18f, 1),
     Vec4(0.95f, 0.25f, 0.2f, 1), true},
};
// clang-format on

/// The garage's paints: none of them a bot's colour, so the player's car stands out.
const Vec4 kPlayerPaints[] = {
    Palette::PLAYER_BODY,            // yellow
    Vec4(1.f, 0.5f, 0.1f, 1.f),      // orange
    Vec4(0.96f, 0.42f, 0.72f, 1.f),  // pink
    Vec4(0.1f, 0.78f, 0.78f, 1.f),   // teal
    Vec4(0.94f, 0.94f, 0.9f, 1.f),   // pearl
};
static_assert(std::size(kPlayerPaints) == game::Garage::PAINTS);

/// The garage's designs: the coupe, then the bots' shapes in the player's paints.
const Design* GarageDesign(int design) {
    static const Design* const kDesigns[] = {&kCoupe,     &kSimple[0], &kSimple[1],
                                             &kSimple[2], &kHard[0],   &kHard[1]};
    static_assert(std::size(kDesigns) == game::Garage::DESIGNS);
    return kDesigns[std::clamp(design, 0, game::Garage::DESIGNS - 1)];
}

}  // namespace

engine::Template CarModels::Player() {
    return PlayerLook(game::Garage::DEFAULT_ITEM);
}

engine::Template CarModels::PlayerLook(int item) {
    static std::map<int, engine::Template> looks;
    item = std::clamp(item, 0, game::Garage::ITEMS - 1);
    if (auto it = looks.find(item); it != looks.end()) return it->second;
    const Design* design = GarageDesign(game::Garage::DesignOf(item));
    Design d = *design;
    d.paint = PaintColour(game::Garage::PaintOf(item));
    // Every look stands on the coupe's chassis, so a wreck breaks into the same pieces
    // whatever the car looks like.
    return looks.emplace(item, MakeModel(d, design == &kCoupe ? nullptr : &kCoupe)).first->second;
}

const char* CarModels::DesignName(int design) {
    return GarageDesign(design)->name;
}

Vec4 CarModels::PaintColour(int paint) {
    return kPlayerPaints[std::clamp(paint, 0, game::Garage::PAINTS - 1)];
}

std::shared_ptr<const game::ModelsSO> CarModels::SimplePool() {
    static auto pool = [] {
        auto m = std::make_shared<game::ModelsSO>();
        for (const Design& d : kSimple) m->_carModels.push_back(MakeModel(d));
        // Handed out as a pointer to const, so callers can't change through it the pool they
        // share.
        return std::shared_ptr<const game::ModelsSO>(m);
    }();
    return pool;
}

std::shared_ptr<const game::ModelsSO> CarModels::HardPool() {
    static auto pool = [] {
        auto m = std::make_shared<game::ModelsSO>();
        for (const Design& d : kHard) m->_carModels.push_back(MakeModel(d));
        return std::shared_ptr<const game::ModelsSO>(m);
    }();
    return pool;
}

}  // namespace content
