// Draws the page's home-screen icons with the game's own icon drawing: the finish flag
// on a green disc, on the night-blue of the start screen, edge to edge. The disc keeps
// inside the middle 80 %, so a launcher that crops the icon to a circle or a rounded
// square ("maskable") cuts only background. Run at build time:
//   tether_app_icon OUT_DIR SIZE...   → OUT_DIR/icon-SIZE.png
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/scene/GameIcons.h"
#include "engine/ui/IconAtlas.h"

namespace {

const engine::Vec3 kBackground{11.f / 255.f, 16.f / 255.f, 32.f / 255.f};
const engine::Vec3 kDisc{47.f / 255.f, 191.f / 255.f, 113.f / 255.f};
constexpr float kDiscShare = 0.74f;  // of the icon's side: within the 80 % a mask keeps
constexpr float kFlagShare = 0.44f;

engine::IconDrawing Drawing(const std::vector<engine::IconEntry>& icons, engine::Icon icon) {
    for (const engine::IconEntry& e : icons)
        if (e.icon == icon) return e.draw;
    return nullptr;
}

/// Lays `picture` (straight alpha), tinted, centred over `rgb`.
void Over(std::vector<engine::Vec3>& rgb, int size, const engine::UiTexture& picture, engine::Vec3 tint) {
    const int offset = (size - picture.width) / 2;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            const float a = p[3] / 255.f;
            if (a <= 0.f) continue;
            const engine::Vec3 c = engine::Vec3(p[0], p[1], p[2]) / 255.f * tint;
            engine::Vec3& d = rgb[static_cast<size_t>(y + offset) * size + x + offset];
            d = c * a + d * (1.f - a);
        }
}

bool Write(const std::string& dir, int size) {
    std::vector<engine::Vec3> rgb(static_cast<size_t>(size) * size, kBackground);
    const auto disc =
        engine::IconAtlas::Picture(Drawing(engine::IconAtlas::EngineIcons(), engine::Icon::Circle),
                                   static_cast<int>(std::lround(size * kDiscShare)));
    const auto flag = engine::IconAtlas::Picture(Drawing(content::GameIcons(), content::GameIcon::Flag),
                                                 static_cast<int>(std::lround(size * kFlagShare)));
    Over(rgb, size, disc, kDisc);
    Over(rgb, size, flag, engine::Vec3(1.f));
    std::vector<uint8_t> out(rgb.size() * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i][c], 0.f, 1.f) * 255.f));
    const std::string path = dir + "/icon-" + std::to_string(size) + ".png";
    if (!stbi_write_png(path.c_str(), size, size, 3, out.data(), size * 3)) {
        std::fprintf(stderr, "tether_app_icon: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tether_app_icon OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 4096 || !Write(argv[1], size)) return 1;
    }
    return 0;
}
