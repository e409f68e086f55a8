#include "engine/ui/IconAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/ui/IconShapes.h"

namespace engine {
namespace {

IconLayers DrawCircle(Vec2 p) {
    return {{icon_shapes::Circle(p, {0.f, 0.f}, 1.f), Vec4(1.f)}};
}

// Paints `draw` into the `cell` × `cell` square of `tex` at (cx, cy), `padding` pixels in.
void Paint(UiTexture& tex, IconDrawing draw, int cx, int cy, int cell, int padding) {
    const int inner = cell - 2 * padding;
    const float pixel = 2.f / static_cast<float>(inner);  // one pixel in icon units
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            Vec2 p((x - padding + 0.5f) * pixel - 1.f, 1.f - (y - padding + 0.5f) * pixel);
            IconLayers layers = draw(p);
            Vec3 premultiplied(0.f);
            float alpha = 0.f;
            for (const IconLayer& l : layers) {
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

void Paint(UiTexture& tex, const IconEntry& entry) {
    const int index = static_cast<int>(entry.icon);
    Paint(tex, entry.draw, (index % IconAtlas::kColumns) * IconAtlas::kCell,
          (index / IconAtlas::kColumns) * IconAtlas::kCell, IconAtlas::kCell, IconAtlas::kPadding);
}

}  // namespace

const std::vector<IconEntry>& IconAtlas::EngineIcons() {
    static const std::vector<IconEntry> icons{{Icon::Circle, "circle", &DrawCircle}};
    return icons;
}

UiTexture IconAtlas::Picture(IconDrawing draw, int size) {
    UiTexture t;
    t.width = t.height = std::max(size, 1);
    t.channels = 4;
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    if (draw) Paint(t, draw, 0, 0, t.width, 0);
    return t;
}

IconAtlas::IconAtlas(const std::vector<IconEntry>& icons) {
    _texture.width = _texture.height = kCell * kColumns;
    _texture.channels = 4;
    _texture.pixels.assign(static_cast<size_t>(_texture.width) * _texture.height * 4, 0);
    // Cell 0 is the white block that solid colours sample.
    for (int y = 0; y < kCell; ++y)
        std::fill_n(&_texture.pixels[static_cast<size_t>(y) * _texture.width * 4], kCell * 4, uint8_t{255});
    std::array<const IconEntry*, kCapacity> byCell{};
    for (const IconEntry& e : icons) {
        const int index = static_cast<int>(e.icon);
        if (e.draw && index > 0 && index < kCapacity)
            byCell[static_cast<size_t>(index)] = &e;  // the last wins
    }
    std::vector<const IconEntry*> drawn;
    for (const IconEntry* e : byCell)
        if (e) drawn.push_back(e);
    // Each icon fills a cell of its own, so they are drawn side by side on the cores there
    // are: the atlas is made before the first frame can show.
    const int count = static_cast<int>(drawn.size());
    int workers = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(count, 1));
#endif
    auto paintEvery = [this, &drawn, count, workers](int first) {
        for (int i = first; i < count; i += workers) Paint(_texture, *drawn[static_cast<size_t>(i)]);
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(paintEvery, w);
        } catch (const std::system_error&) {
            // No thread to be had: this one paints that share as well.
            for (int i = w; i < count; i += workers) Paint(_texture, *drawn[static_cast<size_t>(i)]);
        }
    }
    paintEvery(0);
    for (std::thread& t : threads) t.join();
}

Vec4 IconAtlas::Uv(Icon icon) const {
    const float size = static_cast<float>(_texture.width);
    if (icon == Icon::None || static_cast<int>(icon) >= kCapacity) {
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
