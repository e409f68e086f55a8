// The font the page ships is cut down to the strings the game draws: every one of them
// must still come out whole. The build collects them from the sources and the level files
// (TETHER_FONT_STRINGS, one a line) and subsets the font to them (TETHER_FONT_SUBSET).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace {

std::vector<std::string> Lines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(FontSubset, DrawsEveryStringOfTheGameWithEveryGlyph) {
    engine::Font font;
    ASSERT_TRUE(font.Load(TETHER_FONT_SUBSET));
    const std::vector<std::string> strings = Lines(TETHER_FONT_STRINGS);
    ASSERT_GT(strings.size(), 50u) << "the labels, hints and messages of the game";
    engine::Font::LayoutOptions options;
    options.pixelSize = 24.f;
    std::vector<engine::GlyphQuad> quads;
    for (const std::string& s : strings) {
        EXPECT_TRUE(font.MissingGlyphs(s).empty()) << '"' << s << "\" has characters the font cannot draw";
        quads.clear();
        font.Layout(s, engine::UiBounds{engine::Vec2(0.f), engine::Vec2(4000.f, 200.f)}, options, quads);
        if (s.find_first_not_of(' ') != std::string::npos) EXPECT_FALSE(quads.empty()) << '"' << s << '"';
    }
    EXPECT_TRUE(font.MissingGlyphs("0123456789").empty()) << "the counters' digits";
}

TEST(FontSubset, LeavesOutWhatNoStringUses) {
    engine::Font subset, full;
    ASSERT_TRUE(subset.Load(TETHER_FONT_SUBSET));
    ASSERT_TRUE(full.Load(TETHER_FONT_FULL));
    const std::string unused = "\xD0\x96\xCE\xA9\xE2\x82\xAC";  // Ж Ω €: no string of the game has them
    EXPECT_TRUE(full.MissingGlyphs(unused).empty());
    EXPECT_EQ(subset.MissingGlyphs(unused).size(), 3u);
}

}  // namespace
