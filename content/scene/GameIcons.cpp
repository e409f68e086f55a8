/*
 * Draws the game's icons as code and hands them to the UI. Small shape functions give signed
 * distances, and the Draw functions pair those with colours as layers, listed from the bottom up.
 * GameIcons ties each icon id to a name and a Draw function, and AddGameIcons registers that table
 * with the UI system. The draw functions depend on nothing but the point they are given, so they
 * can be called in any order.
 */
#include "content/scene/GameIcons.h"

#include <array>
#include <cmath>

#include "engine/ui/IconAtlas.h"
#include "engine/ui/IconShapes.h"
#include "engine/ui/UiSystem.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec4;
using namespace engine::icon_shapes;

// Shapes are signed distances in icon units: the icon spans [-1, 1] on both axes, y up,
// negative inside.

const Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const Vec4 kInk{0.09f, 0.09f, 0.11f, 1.f};

float Gear(Vec2 p) {
    constexpr int kTeeth = 8;
    float a = engine::Degrees(std::atan2(p.y, p.x));
    float step = 360.f / kTeeth;
    // Folds the eight teeth into one: at 100 degrees, 100 / 45 rounds to 2, so the nearest tooth
    // is at 90 and the point is turned back to 10 degrees.
    float nearest = std::round(a / step) * step;
    Vec2 local = Rotate(p, -nearest);  // the tooth nearest to p, turned onto +x
    float tooth = Box(local, {0.78f, 0.f}, {0.2f, 0.15f}, 0.05f);
    float body = Circle(p, {0.f, 0.f}, 0.66f);
    return Cut(Union(body, tooth), Circle(p, {0.f, 0.f}, 0.27f));
}

float Restart(Vec2 p) {
    const float r = 0.6f, end = 30.f;
    // Runs 300 degrees, from -270 to 30, which leaves a gap of 60 degrees for the arrowhead built
    // at the 30 degree end.
    float arc = Arc(p, {0.f, 0.f}, r, 0.12f, end - 300.f, end);
    float rad = engine::Radians(end);
    Vec2 radial(std::cos(rad), std::sin(rad));
    Vec2 tangent(-radial.y, radial.x);  // the arc runs counter-clockwise into its head
    Vec2 e = radial * r;
    float head = Polygon(p, {e + tangent * 0.36f, e + radial * 0.3f, e - radial * 0.3f});
    return Union(arc, head);
}

float Speaker(Vec2 p) {
    float body = Box(p, {-0.58f, 0.f}, {0.18f, 0.24f}, 0.05f);
    float cone = Polygon(p, {{-0.48f, 0.24f}, {-0.08f, 0.62f}, {-0.08f, -0.62f}, {-0.48f, -0.24f}});
    return Union(body, cone);
}

float Phone(Vec2 p) {
    float outer = Box(p, {0.f, 0.f}, {0.3f, 0.58f}, 0.12f);
    float screen = Box(p, {0.f, 0.04f}, {0.2f, 0.4f}, 0.03f);
    return Cut(outer, screen);
}

float VibrationMarks(Vec2 p) {
    // Starts far outside everything, so the first union simply takes the arc's distance.
    float d = 1e9f;
    for (float r : {0.48f, 0.68f}) {
        d = Union(d, Arc(p, {0.f, 0.f}, r, 0.055f, -28.f, 28.f));
        // The mirror image of the right-hand arc: 28 degrees to either side of 180.
        d = Union(d, Arc(p, {0.f, 0.f}, r, 0.055f, 152.f, 208.f));
    }
    return d;
}

float Hand(Vec2 p) {
    float index = Capsule(p, {-0.14f, 0.05f}, {-0.14f, 0.74f}, 0.14f);
    float palm = Box(p, {0.06f, -0.38f}, {0.34f, 0.4f}, 0.16f);
    // The two knuckles poke out above the palm, whose top edge is at 0.02: this one reaches 0.12.
    float middle = Circle(p, {0.1f, -0.02f}, 0.14f);
    float ring = Circle(p, {0.3f, -0.06f}, 0.13f);
    float thumb = Capsule(p, {-0.22f, -0.36f}, {-0.52f, -0.08f}, 0.12f);
    return Union(Union(Union(index, palm), Union(middle, ring)), thumb);
}

float Star(Vec2 p, float outer, float inner) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, with even corners on the outer radius and odd
        // ones on the inner, so a tip is at 90 and the next notch at 126.
        float a = engine::Radians(90.f + 36.f * static_cast<float>(i));
        float r = i % 2 ? inner : outer;
        v[static_cast<size_t>(i)] = {std::cos(a) * r, std::sin(a) * r};
    }
    return Polygon(p, v.data(), v.size());
}

engine::IconLayers DrawGear(Vec2 p) {
    return {{Gear(p), kWhite}};
}

engine::IconLayers DrawRestart(Vec2 p) {
    return {{Restart(p), kWhite}};
}

engine::IconLayers DrawSpeakerOn(Vec2 p) {
    float waves = Union(Arc(p, {-0.12f, 0.f}, 0.4f, 0.07f, -48.f, 48.f),
                        Arc(p, {-0.12f, 0.f}, 0.68f, 0.07f, -48.f, 48.f));
    return {{Union(Speaker(p), waves), kWhite}};
}

engine::IconLayers DrawSpeakerOff(Vec2 p) {
    float cross = Union(Capsule(p, {0.3f, -0.25f}, {0.8f, 0.25f}, 0.075f),
                        Capsule(p, {0.3f, 0.25f}, {0.8f, -0.25f}, 0.075f));
    return {{Union(Speaker(p), cross), kWhite}};
}

engine::IconLayers DrawVibrationOn(Vec2 p) {
    return {{Union(Phone(p), VibrationMarks(p)), kWhite}};
}

engine::IconLayers DrawVibrationOff(Vec2 p) {
    float slash = Capsule(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.07f);
    // Subtracting 0.08 widens the slash from 0.07 to 0.15 on each side before it is cut out. The
    // slash is then added back at its own width, leaving the gap.
    float rest = Cut(Union(Phone(p), VibrationMarks(p)), slash - 0.08f);  // a gap around the slash
    return {{Union(rest, slash), kWhite}};
}

engine::IconLayers DrawHand(Vec2 p) {
    float d = Hand(p);
    // The same hand grown by 0.08 lies beneath the white one and shows as a dark outline.
    return {{d - 0.08f, kInk}, {d, kWhite}};
}

engine::IconLayers DrawCoin(Vec2 p) {
    const Vec4 rim{0.78f, 0.5f, 0.06f, 1.f}, face{1.f, 0.78f, 0.18f, 1.f};
    // The face covers all but the outer 0.2 of the first disc, and the star repeats the rim's
    // colour on top.
    return {{Circle(p, {0.f, 0.f}, 0.94f), rim},
            {Circle(p, {0.f, 0.f}, 0.74f), face},
            {Star(p, 0.46f, 0.2f), rim}};
}

engine::IconLayers DrawPlay(Vec2 p) {
    // Subtracting from the distance grows the triangle by 0.08 and rounds its corners.
    return {{Polygon(p, {{-0.36f, 0.56f}, {0.6f, 0.f}, {-0.36f, -0.56f}}) - 0.08f, kWhite}};
}

engine::IconLayers DrawStar(Vec2 p) {
    return {{Star(p, 0.95f, 0.42f) - 0.03f, kWhite}};
}

engine::IconLayers DrawArrowRight(Vec2 p) {
    float shaft = Capsule(p, {-0.62f, 0.f}, {0.2f, 0.f}, 0.13f);
    float head = Polygon(p, {{0.02f, 0.5f}, {0.72f, 0.f}, {0.02f, -0.5f}}) - 0.04f;
    return {{Union(shaft, head), kWhite}};
}

engine::IconLayers DrawClose(Vec2 p) {
    return {{Union(Capsule(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                   Capsule(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)),
             kWhite}};
}

engine::IconLayers DrawFlag(Vec2 p) {
    float pole = Capsule(p, {-0.62f, -0.9f}, {-0.62f, 0.82f}, 0.07f);
    float cloth = Box(p, {0.07f, 0.42f}, {0.62f, 0.4f}, 0.04f);
    // Checks: distance to the nearest grid line, signed by the parity of the cell.
    const float cell = 0.31f;
    // The grid starts at the cloth's lower left corner: 0.07 - 0.62 = -0.55 and 0.42 - 0.4 = 0.02.
    // Its width of 1.24 holds exactly four cells of 0.31; the third row is cut short by the top
    // edge. Moving or resizing the cloth means changing these numbers too.
    Vec2 g = (p - Vec2(-0.55f, 0.02f)) / cell;
    Vec2 f = g - glm::floor(g);
    float toLine = std::min(std::min(f.x, 1.f - f.x), std::min(f.y, 1.f - f.y)) * cell;
    // Odd sums are dark: cell (0, 0) stays white, while (1, 0) and (0, 1) are inked.
    bool dark = (static_cast<int>(std::floor(g.x)) + static_cast<int>(std::floor(g.y))) & 1;
    // The maximum intersects the checks with the cloth, as the grid itself has no end.
    float checks = std::max(cloth, dark ? -toLine : toLine);
    return {{Union(pole, cloth - 0.05f), kInk}, {cloth, kWhite}, {checks, kInk}};
}

engine::IconLayers DrawPause(Vec2 p) {
    return {{Union(Box(p, {-0.3f, 0.f}, {0.15f, 0.6f}, 0.06f), Box(p, {0.3f, 0.f}, {0.15f, 0.6f}, 0.06f)),
             kWhite}};
}

engine::IconLayers DrawArrowLeft(Vec2 p) {
    float shaft = Capsule(p, {0.62f, 0.f}, {-0.2f, 0.f}, 0.13f);
    // The right arrow's corners turned half a circle, so they keep the same winding.
    float head = Polygon(p, {{-0.02f, -0.5f}, {-0.72f, 0.f}, {-0.02f, 0.5f}}) - 0.04f;
    return {{Union(shaft, head), kWhite}};
}

engine::IconLayers DrawCar(Vec2 p) {
    // Seen from the side (+y is up): a low body, the cabin on it, two wheels below,
    // each with a gap cut round it in the body.
    float body = Box(p, {0.f, -0.08f}, {0.86f, 0.22f}, 0.1f);
    float cabin = Box(p, {-0.06f, 0.26f}, {0.44f, 0.2f}, 0.14f);
    float wheels = Union(Circle(p, {-0.5f, -0.36f}, 0.2f), Circle(p, {0.5f, -0.36f}, 0.2f));
    float gaps = Union(Circle(p, {-0.5f, -0.36f}, 0.29f), Circle(p, {0.5f, -0.36f}, 0.29f));
    // The gaps, 0.09 wider than the wheels, are cut from the body before the wheels are added; the
    // other way round, the cut would remove the wheels as well.
    return {{Union(Cut(Union(body, cabin), gaps), wheels), kWhite}};
}

}  // namespace

// Checks Car alone, so it holds for the whole set just as long as Car has the highest value in the
// enum.
static_assert(static_cast<int>(GameIcon::Car) < engine::IconAtlas::kCapacity,
              "the atlas has room for every icon");

// The table is built at the first call and kept from then on, so the returned reference stays
// valid.
const std::vector<engine::IconEntry>& GameIcons() {
    static const std::vector<engine::IconEntry> icons{
        {GameIcon::Gear, "gear", &DrawGear},
        {GameIcon::Restart, "restart", &DrawRestart},
        {GameIcon::SpeakerOn, "speaker on", &DrawSpeakerOn},
        {GameIcon::SpeakerOff, "speaker off", &DrawSpeakerOff},
        {GameIcon::VibrationOn, "vibration on", &DrawVibrationOn},
        {GameIcon::VibrationOff, "vibration off", &DrawVibrationOff},
        {GameIcon::Hand, "hand", &DrawHand},
        {GameIcon::Coin, "coin", &DrawCoin},
        {GameIcon::Play, "play", &DrawPlay},
        {GameIcon::Star, "star", &DrawStar},
        {GameIcon::ArrowRight, "arrow right", &DrawArrowRight},
        {GameIcon::Close, "close", &DrawClose},
        {GameIcon::Flag, "flag", &DrawFlag},
        {GameIcon::Pause, "pause", &DrawPause},
        {GameIcon::ArrowLeft, "arrow left", &DrawArrowLeft},
        {GameIcon::Car, "car", &DrawCar},
    };
    return icons;
}

void AddGameIcons(engine::UiSystem& ui) {
    for (const engine::IconEntry& e : GameIcons()) ui.AddIcon(e.icon, e.name, e.draw);
}

}  // namespace content
