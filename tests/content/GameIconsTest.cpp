// The game's icons: each drawn in a cell of its own, with ink and room around it, and
// each unlike the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/scene/GameIcons.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Icon;
using engine::IconAtlas;
using engine::IconEntry;
using engine::UiTexture;
using engine::Vec4;

// The engine's icons followed by the game's, the full set that the interface is expected to draw.
std::vector<IconEntry> EveryIcon() {
    std::vector<IconEntry> all = IconAtlas::EngineIcons();
    for (const IconEntry& e : content::GameIcons()) all.push_back(e);
    return all;
}

TEST(GameIcons, EachHasANameANumberOfItsOwnAndADrawing) {
    std::set<std::string> names;
    std::set<int> numbers;
    for (const IconEntry& e : EveryIcon()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_TRUE(numbers.insert(static_cast<int>(e.icon)).second) << e.name;
        EXPECT_NE(e.draw, nullptr) << e.name;
        EXPECT_LT(static_cast<int>(e.icon), IconAtlas::kCapacity) << e.name;
    }
    // Numbered one after the other from the engine's disc on: no cell of the atlas is lost.
    EXPECT_EQ(*numbers.begin(), static_cast<int>(Icon::Circle));
    // The numbers are sorted and differ, so the largest equals first + count - 1 only when there
    // is no gap. Ten icons starting at 1 must end at 10; an 11 would mean that one number was
    // skipped.
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(Icon::Circle) + static_cast<int>(numbers.size()) - 1);
    EXPECT_EQ(content::GameIcon::Gear, Icon::FirstGameIcon);
}

TEST(GameIcons, EveryIconHasInkAndRoomAroundItAndDiffersFromTheOthers) {
    const std::vector<IconEntry> icons = EveryIcon();
    const IconAtlas atlas(icons);
    const UiTexture& t = atlas.Texture();
    for (const IconEntry& e : icons) {
        // Uv gives the cell as fractions of the texture: x and y are its first corner, z and w the
        // opposite one. Multiplied by the texture's size they become the pixel bounds of the loops
        // below, the end not included.
        const Vec4 uv = atlas.Uv(e.icon);
        int x0 = static_cast<int>(uv.x * t.width), y0 = static_cast<int>(uv.y * t.height);
        int x1 = static_cast<int>(uv.z * t.width), y1 = static_cast<int>(uv.w * t.height);
        int opaque = 0, clear = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // A pixel is four bytes and the fourth is its alpha. The row is widened to size_t
                // before the multiplication so that the index is not worked out in int.
                uint8_t a = t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
                // Half-covered pixels, from 50 to 200, count on neither side, so soft edges cannot
                // pass for ink or for room.
                opaque += a > 200;
                clear += a < 50;
            }
        const int total = (x1 - x0) * (y1 - y0);
        // A tenth of the cell each way: in one of 100 by 100 pixels, more than 1000 must be solid
        // and more than 1000 clear. An empty drawing fails the first check, a filled square the
        // second.
        EXPECT_GT(opaque, total / 10) << e.name;
        EXPECT_GT(clear, total / 10) << e.name;
    }
    // Starting b after a compares each pair once and never an icon with itself.
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            Vec4 ua = atlas.Uv(icons[a].icon), ub = atlas.Uv(icons[b].icon);
            int ax = static_cast<int>(ua.x * t.width), ay = static_cast<int>(ua.y * t.height);
            int bx = static_cast<int>(ub.x * t.width), by = static_cast<int>(ub.y * t.height);
            int differ = 0;
            for (int y = 0; y < 124; ++y)
                for (int x = 0; x < 124; ++x)
                    differ +=
                        std::abs(t.pixels[((static_cast<size_t>(ay + y)) * t.width + ax + x) * 4 + 3] -
                                 t.pixels[((static_cast<size_t>(by + y)) * t.width + bx + x) * 4 + 3]) > 128;
            // The two squares hold 124 * 124 = 15376 pixels, so icons count as different once more
            // than 100 of them, under one in a hundred, change clearly between ink and no ink.
            EXPECT_GT(differ, 100) << icons[a].name << " and " << icons[b].name;
        }
}

// The interface's atlas is compared byte for byte with one built apart from the same drawings. The
// counts are checked first, since a missing icon is easier to read there than in two unequal pixel
// arrays.
TEST(GameIcons, AddedToTheInterfaceTheyAreWhatItDraws) {
    engine::UiSystem ui;
    content::AddGameIcons(ui);
    ASSERT_EQ(ui.IconDrawings().size(), EveryIcon().size());
    const IconAtlas alone(EveryIcon());
    EXPECT_EQ(ui.Icons().Texture().pixels, alone.Texture().pixels);
}

}  // namespace
