#include "engine/ui/IconAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Shapes are signed distances in icon units: the icon spans [-1, 1] on both axes, y up,
// negative inside. Edges are smoothed over one pixel from the distance alone.
float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - c) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Exact distance to a closed polygon (any shape, even-odd inside test).
float Polygon(Vec2 p, const Vec2* v, size_t n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
}
float Polygon(Vec2 p, std::initializer_list<Vec2> v) {
    return Polygon(p, v.begin(), v.size());
}

// A band of half-width `w` along a circle of radius r between two angles (degrees,
// counter-clockwise from +x, from < to), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float w, float fromDeg, float toDeg) {
    Vec2 q = p - c;
    float a = std::atan2(q.y, q.x) * 180.f / kPi;
    a = fromDeg + std::fmod(a - fromDeg + 720.f, 360.f);  // into [from, from + 360)
    if (a <= toDeg) return std::abs(glm::length(q) - r) - w;
    auto end = [&](float deg) {
        float rad = deg * kPi / 180.f;
        return c + Vec2(std::cos(rad), std::sin(rad)) * r;
    };
    return std::min(glm::length(p - end(fromDeg)), glm::length(p - end(toDeg))) - w;
}

float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}

Vec2 Rotate(Vec2 p, float deg) {
    float r = deg * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

const Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const Vec4 kInk{0.09f, 0.09f, 0.11f, 1.f};

// One coloured layer of an icon; layers are composited in order, the first at the back.
struct Layer {
    float d;
    Vec4 color;
};
// Up to three layers, without allocating: the shapes are evaluated for every pixel.
struct Layers {
    std::array<Layer, 3> items{};
    size_t count = 0;
    Layers() = default;
    Layers(std::initializer_list<Layer> l) {
        for (const Layer& x : l) items[count++] = x;
    }
    const Layer* begin() const { return items.data(); }
    const Layer* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
    const Layer& operator[](size_t i) const { return items[i]; }
};

float Gear(Vec2 p) {
    constexpr int kTeeth = 8;
    float a = std::atan2(p.y, p.x) * 180.f / kPi;
    float step = 360.f / kTeeth;
    float nearest = std::round(a / step) * step;
    Vec2 local = Rotate(p, -nearest);  // the tooth nearest to p, turned onto +x
    float tooth = Box(local, {0.78f, 0.f}, {0.2f, 0.15f}, 0.05f);
    float body = Circle(p, {0.f, 0.f}, 0.66f);
    return Cut(Union(body, tooth), Circle(p, {0.f, 0.f}, 0.27f));
}

float Restart(Vec2 p) {
    const float r = 0.6f, end = 30.f;
    float arc = Arc(p, {0.f, 0.f}, r, 0.12f, end - 300.f, end);
    float rad = end * kPi / 180.f;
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
    float d = 1e9f;
    for (float r : {0.48f, 0.68f}) {
        d = Union(d, Arc(p, {0.f, 0.f}, r, 0.055f, -28.f, 28.f));
        d = Union(d, Arc(p, {0.f, 0.f}, r, 0.055f, 152.f, 208.f));
    }
    return d;
}

float Hand(Vec2 p) {
    float index = Capsule(p, {-0.14f, 0.05f}, {-0.14f, 0.74f}, 0.14f);
    float palm = Box(p, {0.06f, -0.38f}, {0.34f, 0.4f}, 0.16f);
    float middle = Circle(p, {0.1f, -0.02f}, 0.14f);
    float ring = Circle(p, {0.3f, -0.06f}, 0.13f);
    float thumb = Capsule(p, {-0.22f, -0.36f}, {-0.52f, -0.08f}, 0.12f);
    return Union(Union(Union(index, palm), Union(middle, ring)), thumb);
}

float Star(Vec2 p, float outer, float inner) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        float a = (90.f + 36.f * static_cast<float>(i)) * kPi / 180.f;
        float r = i % 2 ? inner : outer;
        v[static_cast<size_t>(i)] = {std::cos(a) * r, std::sin(a) * r};
    }
    return Polygon(p, v.data(), v.size());
}

Layers Draw(Icon icon, Vec2 p) {
    switch (icon) {
        case Icon::Circle:
            return {{Circle(p, {0.f, 0.f}, 1.f), kWhite}};
        case Icon::Gear:
            return {{Gear(p), kWhite}};
        case Icon::Restart:
            return {{Restart(p), kWhite}};
        case Icon::SpeakerOn: {
            float waves = Union(Arc(p, {-0.12f, 0.f}, 0.4f, 0.07f, -48.f, 48.f),
                                Arc(p, {-0.12f, 0.f}, 0.68f, 0.07f, -48.f, 48.f));
            return {{Union(Speaker(p), waves), kWhite}};
        }
        case Icon::SpeakerOff: {
            float cross = Union(Capsule(p, {0.3f, -0.25f}, {0.8f, 0.25f}, 0.075f),
                                Capsule(p, {0.3f, 0.25f}, {0.8f, -0.25f}, 0.075f));
            return {{Union(Speaker(p), cross), kWhite}};
        }
        case Icon::VibrationOn:
            return {{Union(Phone(p), VibrationMarks(p)), kWhite}};
        case Icon::VibrationOff: {
            float slash = Capsule(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.07f);
            float rest = Cut(Union(Phone(p), VibrationMarks(p)), slash - 0.08f);  // a gap around the slash
            return {{Union(rest, slash), kWhite}};
        }
        case Icon::Hand: {
            float d = Hand(p);
            return {{d - 0.08f, kInk}, {d, kWhite}};
        }
        case Icon::Coin: {
            const Vec4 rim{0.78f, 0.5f, 0.06f, 1.f}, face{1.f, 0.78f, 0.18f, 1.f};
            return {{Circle(p, {0.f, 0.f}, 0.94f), rim},
                    {Circle(p, {0.f, 0.f}, 0.74f), face},
                    {Star(p, 0.46f, 0.2f), rim}};
        }
        case Icon::Play:
            return {{Polygon(p, {{-0.36f, 0.56f}, {0.6f, 0.f}, {-0.36f, -0.56f}}) - 0.08f, kWhite}};
        case Icon::Star:
            return {{Star(p, 0.95f, 0.42f) - 0.03f, kWhite}};
        case Icon::ArrowRight: {
            float shaft = Capsule(p, {-0.62f, 0.f}, {0.2f, 0.f}, 0.13f);
            float head = Polygon(p, {{0.02f, 0.5f}, {0.72f, 0.f}, {0.02f, -0.5f}}) - 0.04f;
            return {{Union(shaft, head), kWhite}};
        }
        case Icon::Close:
            return {{Union(Capsule(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                           Capsule(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)),
                     kWhite}};
        case Icon::Flag: {
            float pole = Capsule(p, {-0.62f, -0.9f}, {-0.62f, 0.82f}, 0.07f);
            float cloth = Box(p, {0.07f, 0.42f}, {0.62f, 0.4f}, 0.04f);
            // Checks: distance to the nearest grid line, signed by the parity of the cell.
            const float cell = 0.31f;
            Vec2 g = (p - Vec2(-0.55f, 0.02f)) / cell;
            Vec2 f = g - glm::floor(g);
            float toLine = std::min(std::min(f.x, 1.f - f.x), std::min(f.y, 1.f - f.y)) * cell;
            bool dark = (static_cast<int>(std::floor(g.x)) + static_cast<int>(std::floor(g.y))) & 1;
            float checks = std::max(cloth, dark ? -toLine : toLine);
            return {{Union(pole, cloth - 0.05f), kInk}, {cloth, kWhite}, {checks, kInk}};
        }
        case Icon::Pause:
            return {
                {Union(Box(p, {-0.3f, 0.f}, {0.15f, 0.6f}, 0.06f), Box(p, {0.3f, 0.f}, {0.15f, 0.6f}, 0.06f)),
                 kWhite}};
        case Icon::ArrowLeft: {
            float shaft = Capsule(p, {0.62f, 0.f}, {-0.2f, 0.f}, 0.13f);
            float head = Polygon(p, {{-0.02f, -0.5f}, {-0.72f, 0.f}, {-0.02f, 0.5f}}) - 0.04f;
            return {{Union(shaft, head), kWhite}};
        }
        case Icon::Car: {
            // Seen from the side (+y is up): a low body, the cabin on it, two wheels below,
            // each with a gap cut round it in the body.
            float body = Box(p, {0.f, -0.08f}, {0.86f, 0.22f}, 0.1f);
            float cabin = Box(p, {-0.06f, 0.26f}, {0.44f, 0.2f}, 0.14f);
            float wheels = Union(Circle(p, {-0.5f, -0.36f}, 0.2f), Circle(p, {0.5f, -0.36f}, 0.2f));
            float gaps = Union(Circle(p, {-0.5f, -0.36f}, 0.29f), Circle(p, {0.5f, -0.36f}, 0.29f));
            return {{Union(Cut(Union(body, cabin), gaps), wheels), kWhite}};
        }
        case Icon::None:
        case Icon::Count:
            break;
    }
    return {};
}

// Paints `icon` into the `cell` × `cell` square of `tex` at (cx, cy), `padding` pixels in.
void Paint(UiTexture& tex, Icon icon, int cx, int cy, int cell, int padding) {
    const int inner = cell - 2 * padding;
    const float pixel = 2.f / static_cast<float>(inner);  // one pixel in icon units
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            Vec2 p((x - padding + 0.5f) * pixel - 1.f, 1.f - (y - padding + 0.5f) * pixel);
            Layers layers = Draw(icon, p);
            Vec3 premultiplied(0.f);
            float alpha = 0.f;
            for (const Layer& l : layers) {
                float a = std::clamp(0.5f - l.d / pixel, 0.f, 1.f) * l.color.a;
                premultiplied = Vec3(l.color) * a + premultiplied * (1.f - a);
                alpha = a + alpha * (1.f - a);
            }
            // Transparent pixels keep the outermost colour, so filtering leaves no dark fringe.
            Vec3 rgb =
                alpha > 1e-4f ? premultiplied / alpha : (layers.empty() ? Vec3(1.f) : Vec3(layers[0].color));
            uint8_t* px = &tex.pixels[(static_cast<size_t>(cy + y) * tex.width + cx + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[c], 0.f, 1.f) * 255.f));
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
}

void Paint(UiTexture& tex, Icon icon) {
    const int index = static_cast<int>(icon);
    Paint(tex, icon, (index % IconAtlas::kColumns) * IconAtlas::kCell,
          (index / IconAtlas::kColumns) * IconAtlas::kCell, IconAtlas::kCell, IconAtlas::kPadding);
}

}  // namespace

UiTexture IconAtlas::Picture(Icon icon, int size) {
    UiTexture t;
    t.width = t.height = std::max(size, 1);
    t.channels = 4;
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    if (icon != Icon::None && icon != Icon::Count) Paint(t, icon, 0, 0, t.width, 0);
    return t;
}

IconAtlas::IconAtlas() {
    static_assert(static_cast<int>(Icon::Count) <= kColumns * kColumns, "the atlas has room for every icon");
    _texture.width = _texture.height = kCell * kColumns;
    _texture.channels = 4;
    _texture.pixels.assign(static_cast<size_t>(_texture.width) * _texture.height * 4, 0);
    // Cell 0 is the white block that solid colours sample.
    for (int y = 0; y < kCell; ++y)
        std::fill_n(&_texture.pixels[static_cast<size_t>(y) * _texture.width * 4], kCell * 4, uint8_t{255});
    // Each icon fills a cell of its own, so they are drawn side by side on the cores there
    // are: the atlas is made before the first frame can show.
    constexpr int icons = static_cast<int>(Icon::Count) - 1;
    int workers = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, icons);
#endif
    auto paintEvery = [this, workers](int first) {
        for (int i = first; i < icons; i += workers) Paint(_texture, static_cast<Icon>(i + 1));
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(paintEvery, w);
        } catch (const std::system_error&) {
            // No thread to be had: this one paints that share as well.
            for (int i = w; i < icons; i += workers) Paint(_texture, static_cast<Icon>(i + 1));
        }
    }
    paintEvery(0);
    for (std::thread& t : threads) t.join();
}

Vec4 IconAtlas::Uv(Icon icon) const {
    const float size = static_cast<float>(_texture.width);
    if (icon == Icon::None || icon == Icon::Count) {
        float c = kCell * 0.5f / size, e = 4.f / size;
        return {c - e, c - e, c + e, c + e};
    }
    const int index = static_cast<int>(icon);
    const float x = static_cast<float>((index % kColumns) * kCell + kPadding);
    const float y = static_cast<float>((index / kColumns) * kCell + kPadding);
    const float inner = static_cast<float>(kCell - 2 * kPadding);
    return {x / size, y / size, (x + inner) / size, (y + inner) / size};
}

}  // namespace engine
