/*
 * Turns UTF-8 text into textured quads, rasterising glyphs on demand into one shared atlas.
 * Measure and Layout both decode the text to code points and split it into lines at the same
 * scale, so a measured size agrees with the laid out one. Layout then bakes each glyph at a
 * rounded size and scales its quad to the size asked for: advances come from the font at the exact
 * size, bitmaps from the cache at the baked one. Until a font is loaded, text measures zero and
 * yields no quads.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

// Static functions: this file is the toolkit's only user of stb_truetype, and nothing
// clashes with another copy linked elsewhere (for instance libstb).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

// Must stay below 256, since Bake gives the size 8 bits of its key.
constexpr float kMaxBakeSize = 96.f;
constexpr int kGlyphPadding = 1;  // empty pixels around a glyph so filtering never bleeds

// Each malformed or cut-off sequence gives one U+FFFD for its first byte, and decoding goes on at
// the next byte, so bad text still ends and the characters after it survive.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves only the payload bits of the lead byte. For E2 82 AC, extra is 2 and
        // the mask 0x0F, so cp goes 0x2, 0x82, 0x20AC.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
}

// Writes the (w + 2r) × (h + 2r) bitmap whose every pixel holds the most of `src` within
// r pixels of it (a disc), into the atlas at `out` (rows Font::kAtlasSize apart).
void Dilate(const uint8_t* src, int w, int h, int r, uint8_t* out) {
    const int ow = w + 2 * r, oh = h + 2 * r;
    // With r = 1 the reach is 2, so diagonal neighbours (1 + 1) count; with r = 2 it is 6, which
    // takes in (1, 2) at 5 and leaves out (2, 2) at 8.
    const int reach = r * r + r;  // a hair past the circle, so the disc is round at small r
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            uint8_t most = 0;
            for (int dy = -r; dy <= r; ++dy) {
                // The output starts r pixels above and left of the source, so output pixel r lies
                // over source pixel 0.
                const int sy = oy - r + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = ox - r + dx;
                    if (sx < 0 || sx >= w || dx * dx + dy * dy > reach) continue;
                    most = std::max(
                        most,
                        src[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)]);
                }
            }
            out[static_cast<size_t>(oy) * Font::kAtlasSize + static_cast<size_t>(ox)] = most;
        }
}

// Fewer distinct sizes mean fewer atlas entries: 20.4 bakes at 20, 45 at 44, 47 at 48 and 200 at
// 96.
float BakeSize(float pixelSize) {
    float px = std::clamp(pixelSize, 4.f, kMaxBakeSize);
    return px <= 32.f ? std::round(px) : std::round(px / 4.f) * 4.f;
}

struct Line {
    size_t begin = 0, end = 0;  // code point indices, end excluded
    float width = 0.f;
};

}  // namespace

struct Font::Impl {
    struct Glyph {
        int x0 = 0, y0 = 0, w = 0, h = 0;  // bitmap box from the pen, y down, baked pixels
        Vec2 uv0{0.f}, uv1{0.f};
    };

    // stb_truetype does not copy the font: `info` points into these bytes, so they must stay put
    // while it is in use.
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    bool loaded = false;
    int ascent = 0, descent = 0, lineGap = 0;
    UiTexture atlas;
    std::unordered_map<uint64_t, Glyph> glyphs;
    // Glyphs fill the atlas in rows: the next free x, the top of the current row, and the height
    // of its tallest glyph so far.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int generation = 0;
    std::vector<uint8_t> scratch;  // a glyph's bitmap before it is grown into an outline
    // Scratch for the text being measured or laid out, kept for its memory.
    mutable std::vector<uint32_t> codePoints;
    // Being mutable, these are written even by the const Measure, so one Font must not be measured
    // from two threads at once.
    mutable std::vector<Line> lines;

    float Scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }

    // Returns pixels at `scale`, with the kerning between `cp` and `next`; a `next` of 0 means
    // that nothing follows.
    float Advance(uint32_t cp, uint32_t next, float scale) const {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
        float a = static_cast<float>(advance);
        if (next)
            a += static_cast<float>(
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cp), static_cast<int>(next)));
        return a * scale;
    }

    float Width(const std::vector<uint32_t>& cps, size_t begin, size_t end, float scale) const {
        float w = 0.f;
        // The last character is not kerned against the one after `end`, which belongs to another
        // line or is the space dropped at a break.
        for (size_t i = begin; i < end; ++i) w += Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, scale);
        return w;
    }

    // Splits at '\n', and between words where a line would pass wrapWidth.
    void Lines(const std::vector<uint32_t>& cps, float scale, float wrapWidth,
               std::vector<Line>& lines) const {
        lines.clear();
        size_t start = 0;
        // Going one past the end closes the last line, so there is always at least one line, and a
        // trailing '\n' adds an empty one.
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i < cps.size() && cps[i] != '\n') continue;
            if (wrapWidth <= 0.f) {
                lines.push_back({start, i, Width(cps, start, i, scale)});
            } else {
                size_t lineStart = start;
                size_t lastBreak = std::string::npos;
                for (size_t j = start; j <= i; ++j) {
                    if (j < i && cps[j] != ' ') continue;
                    // Breaks at the last space that still fitted. With 10-pixel characters and a
                    // wrapWidth of 50, "aa bb cc" measures 50 at the second space and 80 at the
                    // end, giving "aa bb" and "cc". A word too wide on its own stays whole.
                    if (Width(cps, lineStart, j, scale) > wrapWidth && lastBreak != std::string::npos) {
                        lines.push_back({lineStart, lastBreak, Width(cps, lineStart, lastBreak, scale)});
                        // The space at the break is skipped, so it counts in neither line's width.
                        lineStart = lastBreak + 1;
                    }
                    lastBreak = j;
                }
                lines.push_back({lineStart, i, Width(cps, lineStart, i, scale)});
            }
            start = i + 1;
        }
    }

    void ResetAtlas() {
        glyphs.clear();
        // Glyph gutters are never written when baking, so old pixels left here would bleed into
        // new glyphs.
        std::fill(atlas.pixels.begin(), atlas.pixels.end(), uint8_t{0});
        shelfX = shelfY = shelfHeight = 0;
        ++atlas.version;
        ++generation;
    }

    // `grow` > 0 bakes the glyph's outline instead: its shape widened by that many pixels
    // in every direction (the most of the glyph within that distance of each pixel).
    const Glyph& Bake(uint32_t cp, float bakeSize, int grow = 0) {
        // Code point, outline and size each have their own bits: 'A' (65) at 32 pixels with grow 2
        // gives 65 · 65536 + 2 · 256 + 32 = 4260384.
        const uint64_t key = (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(grow) << 8) |
                             static_cast<uint64_t>(bakeSize);
        // The reference outlives later insertions into the map but not ResetAtlas, so use it
        // before the next Bake.
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        const float scale = Scale(bakeSize);
        Glyph g;
        int x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, static_cast<int>(cp), scale, scale, &g.x0, &g.y0, &x1, &y1);
        g.w = x1 - g.x0;
        g.h = y1 - g.y0;
        // The box may grow below, but stb_truetype still has to draw the plain glyph at its own
        // size.
        const int glyphW = g.w, glyphH = g.h;
        if (g.w > 0 && g.h > 0 && grow > 0) {
            g.x0 -= grow;
            g.y0 -= grow;
            g.w += 2 * grow;
            g.h += 2 * grow;
        }
        // Blank glyphs such as the space take no atlas room, yet are cached so that the font is
        // asked only once.
        if (g.w > 0 && g.h > 0) {
            const int pw = g.w + 2 * kGlyphPadding, ph = g.h + 2 * kGlyphPadding;
            if (shelfX + pw > kAtlasSize) {
                shelfX = 0;
                shelfY += shelfHeight;
                shelfHeight = 0;
            }
            if (shelfY + ph > kAtlasSize) {
                // Full: start again; glyphs in use come back as they are drawn.
                ResetAtlas();
            }
            // Worked out only after the checks above, as a new row or a reset moves the shelf.
            const int x = shelfX + kGlyphPadding, y = shelfY + kGlyphPadding;
            if (grow == 0) {
                stbtt_MakeCodepointBitmap(&info, &atlas.pixels[static_cast<size_t>(y) * kAtlasSize + x], g.w,
                                          g.h, kAtlasSize, scale, scale, static_cast<int>(cp));
            } else {
                scratch.assign(static_cast<size_t>(glyphW) * static_cast<size_t>(glyphH), 0);
                stbtt_MakeCodepointBitmap(&info, scratch.data(), glyphW, glyphH, glyphW, scale, scale,
                                          static_cast<int>(cp));
                Dilate(scratch.data(), glyphW, glyphH, grow,
                       &atlas.pixels[static_cast<size_t>(y) * kAtlasSize + x]);
            }
            // The width includes padding on both sides, so neighbours in a row lie two empty
            // pixels apart.
            shelfX += pw;
            shelfHeight = std::max(shelfHeight, ph);
            const float inv = 1.f / static_cast<float>(kAtlasSize);
            // The texture rectangle leaves the padding out: a glyph 20 pixels wide at x = 1 spans
            // 1/1024 to 21/1024.
            g.uv0 = Vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
            g.uv1 = Vec2(static_cast<float>(x + g.w), static_cast<float>(y + g.h)) * inv;
            ++atlas.version;
        }
        // Inserted last, since a reset above would have cleared an earlier entry.
        return glyphs.emplace(key, g).first->second;
    }
};

Font::Font() : _impl(std::make_unique<Impl>()) {
    _impl->atlas.width = _impl->atlas.height = kAtlasSize;
    _impl->atlas.channels = 1;
    // The atlas takes its full size at once, one byte a pixel (1 MiB), and is never resized.
    _impl->atlas.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::move(data));
}

// A failed load also gives up the font held before: `loaded` drops first, and the other methods
// check it before using `info`.
bool Font::LoadFromMemory(std::vector<uint8_t> data) {
    Impl& m = *_impl;
    m.loaded = false;
    m.data = std::move(data);
    if (m.data.empty()) return false;
    int offset = stbtt_GetFontOffsetForIndex(m.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m.info, m.data.data(), offset)) return false;
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
    // Cache keys do not name the font, so glyphs of the previous one would otherwise be drawn for
    // the new one.
    m.ResetAtlas();
    m.loaded = true;
    return true;
}

bool Font::Loaded() const {
    return _impl->loaded;
}

std::u32string Font::MissingGlyphs(std::string_view utf8) const {
    std::u32string missing;
    std::vector<uint32_t> cps;
    DecodeUtf8(utf8, cps);
    for (uint32_t cp : cps) {
        if (cp == '\n') continue;
        // Index 0 is the font's missing-glyph entry. With no font loaded every character counts as
        // missing, and repeats are reported each time.
        if (!_impl->loaded || stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp)) == 0)
            missing.push_back(static_cast<char32_t>(cp));
    }
    return missing;
}

const UiTexture& Font::Atlas() const {
    return _impl->atlas;
}
int Font::Generation() const {
    return _impl->generation;
}

float Font::LineHeight(float pixelSize) const {
    if (!_impl->loaded) return 0.f;
    // The descent is normally negative, so subtracting it adds: 1900, -480 and a gap of 100 make
    // 2480 font units.
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(pixelSize);
}

Vec2 Font::Measure(std::string_view utf8, const LayoutOptions& o) const {
    const Impl& m = *_impl;
    if (!m.loaded || utf8.empty()) return Vec2(0.f);
    const float scale = m.Scale(o.pixelSize);
    auto& cps = m.codePoints;
    auto& lines = m.lines;
    DecodeUtf8(utf8, cps);
    m.Lines(cps, scale, o.wrapWidth, lines);
    float width = 0.f;
    for (auto& l : lines) width = std::max(width, l.width);
    const float extent = static_cast<float>(m.ascent - m.descent) * scale;
    // Only the gaps between baselines are spaced: three lines take one ascent-to-descent extent
    // plus two line heights.
    return {width, extent + LineHeight(o.pixelSize) * o.lineSpacing * static_cast<float>(lines.size() - 1)};
}

void Font::Layout(std::string_view utf8, const UiBounds& box, const LayoutOptions& o,
                  std::vector<GlyphQuad>& out) {
    Impl& m = *_impl;
    if (!m.loaded || utf8.empty() || o.pixelSize <= 0.f) return;
    const float scale = m.Scale(o.pixelSize);
    const float bake = BakeSize(o.pixelSize);
    // Text at 200 pixels uses bitmaps baked at 96, with k about 2.08; at 20 pixels k is 1.
    const float k = o.pixelSize / bake;  // glyph bitmaps are drawn k times their baked size
    // At k = 1 whole-pixel positions map texels straight onto screen pixels and keep text sharp;
    // scaled glyphs gain nothing from rounding.
    const bool snap = std::abs(k - 1.f) < 1e-3f;
    // The outline in baked pixels; at least one, and within what a key can hold.
    const int grow = o.outline > 0.f ? std::clamp(static_cast<int>(std::lround(o.outline / k)), 1, 255) : 0;
    auto& cps = m.codePoints;
    auto& lines = m.lines;
    DecodeUtf8(utf8, cps);
    m.Lines(cps, scale, o.wrapWidth, lines);

    const float lineHeight = LineHeight(o.pixelSize) * o.lineSpacing;
    const float ascent = static_cast<float>(m.ascent) * scale;
    const float blockHeight =
        static_cast<float>(m.ascent - m.descent) * scale + lineHeight * static_cast<float>(lines.size() - 1);
    float top = box.min.y;
    if (o.verticalAlign == VerticalAlign::Middle) top = box.Center().y - blockHeight * 0.5f;
    if (o.verticalAlign == VerticalAlign::Bottom) top = box.max.y - blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float baseline = top + ascent + lineHeight * static_cast<float>(li);
        float pen = box.min.x;
        if (o.align == TextAlign::Center) pen = box.Center().x - line.width * 0.5f;
        if (o.align == TextAlign::Right) pen = box.max.x - line.width;
        if (snap) baseline = std::round(baseline);
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t cp = cps[i];
            // This call may empty the atlas, so `g` is read in full before the next one.
            const Impl::Glyph& g = m.Bake(cp, bake, grow);
            if (g.w > 0 && g.h > 0) {
                GlyphQuad q;
                float x = pen + static_cast<float>(g.x0) * k;
                // Only the quad is rounded, never the pen, so rounding errors do not add up along
                // the line.
                if (snap) x = std::round(x);
                q.p0 = {x, baseline + static_cast<float>(g.y0) * k};
                q.p1 = q.p0 + Vec2(static_cast<float>(g.w), static_cast<float>(g.h)) * k;
                q.uv0 = g.uv0;
                q.uv1 = g.uv1;
                out.push_back(q);
            }
            // The advance ignores the outline and the baked size, so outlined and plain passes
            // over the same text line up.
            pen += m.Advance(cp, i + 1 < line.end ? cps[i + 1] : 0, scale);
        }
    }
}

}  // namespace engine
