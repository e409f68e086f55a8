/*
 * Lays out the canvases, draws them into a UiDrawList and routes pointer and key events to buttons
 * and touch zones. One recursive walk, Traverse and Visit, serves both drawing and input: it
 * records hit areas in drawing order, and with a painter it also emits quads. BeginFrame walks
 * without a painter when there are events, then routes them against the fresh hits; Render walks
 * with one. Pointers that go down are captured until they lift, so a release reaches the object
 * that took the press. Atlases, glyph layouts and finished quads are cached between frames and
 * rebuilt when their inputs change.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PointerIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/internal/UiPainter.h"
#if defined(TETHER_UI_WITH_RENDER)
#include "engine/render/RenderSystem.h"
#endif

namespace engine {

UiSystem::UiSystem() : UiSystem(Options{}) {}
UiSystem::UiSystem(Options options) : _options(std::move(options)), _iconDrawings(IconAtlas::EngineIcons()) {
    _captures.reserve(8);  // fingers held at once
    _hits.reserve(64);     // the screens' buttons and zones, laid out at the first touch
}
UiSystem::~UiSystem() = default;

// Loads the font at the first call and tries only once, so a missing file is reported once and not
// read again each frame. The font comes back either way; callers check Loaded().
Font& UiSystem::GetFont() {
    if (!_fontTried) {
        _fontTried = true;
        if (!_font.Load(_options.fontPath))
            LogWarning("interface font " + _options.fontPath + " could not be read; text is not drawn");
    }
    return _font;
}

// Built on first use, so icons added before then cost no second drawing of the atlas. AddIcon can
// discard the atlas, so don't keep the reference across it.
const IconAtlas& UiSystem::Icons() {
    if (!_icons) _icons = std::make_unique<IconAtlas>(_iconDrawings);
    return *_icons;
}

void UiSystem::AddIcon(Icon icon, std::string name, IconDrawing draw) {
    auto same = std::find_if(_iconDrawings.begin(), _iconDrawings.end(),
                             [icon](const IconEntry& e) { return e.icon == icon; });
    // A number holds one drawing: adding it again replaces the earlier one, the engine's own
    // Circle included.
    if (same != _iconDrawings.end())
        *same = {icon, std::move(name), draw};
    else
        _iconDrawings.push_back({icon, std::move(name), draw});
    if (_icons) {
        // Drawn already: draw it again, and hand the new texture to the draw list.
        _icons.reset();
        // Makes the next PrepareTextures register everything anew, as if the list had changed.
        _registeredIn = nullptr;
    }
}

void UiSystem::SetTarget(UiDrawList* list) {
    _target = list;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    for (auto& c : _canvases)
        if (c == &canvas) return;
    // The number settles ties between canvases of equal sortOrder: the one added later draws on
    // top. A canvas removed and added again gets a new number and so moves above its equals.
    canvas._order = _nextCanvasOrder++;
    _canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    _canvases.erase(std::remove_if(_canvases.begin(), _canvases.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c == &canvas; }),
                    _canvases.end());
}

// --- layout and drawing --------------------------------------------------------------

void UiSystem::Layout(Engine& engine) {
    Traverse(engine, nullptr);
}

// Rebuilds the hit list from all live canvases, bottom to top, and draws too when `painter` is not
// null. It can run several times a frame, because it starts from an empty hit list each time.
void UiSystem::Traverse(Engine& engine, UiPainter* painter) {
    _hits.clear();
    const Input* input = engine.FindSystem<Input>();
    const Vec2 screen = input ? input->ScreenSize() : Vec2(540.f, 960.f);
    const Vec4 insets = input ? input->SafeAreaInsets() : Vec4(0.f);
    UiBounds safe{Vec2(insets.x, insets.y), screen - Vec2(insets.z, insets.w)};
    // Insets that leave less than a pixel on either axis are ignored, and the full screen is used.
    if (safe.Width() < 1.f || safe.Height() < 1.f) safe = UiBounds{Vec2(0.f), screen};
    // Dead references must go before the sort, which dereferences each canvas.
    _canvases.erase(
        std::remove_if(_canvases.begin(), _canvases.end(), [](const Ref<Canvas>& c) { return !c; }),
        _canvases.end());
    // A stable insertion sort: a handful of canvases, nearly always in order already, and
    // no buffer to allocate twice a frame.
    auto before = [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->_order < b->_order;
    };
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(_canvases[j], _canvases[j - 1]); --j)
            std::swap(_canvases[j], _canvases[j - 1]);
    for (auto& ref : _canvases) {
        Canvas& canvas = *ref;
        if (!canvas.IsActiveAndEnabled()) continue;
        const UiBounds box = canvas.fitSafeArea ? safe : UiBounds{Vec2(0.f), screen};
        // With fitSafeArea this is the size of the safe area, so the scale is fitted to the space
        // really available rather than to the whole screen.
        canvas._screen = box.max - box.min;
        canvas._scale = Canvas::ScaleFor(canvas._screen, canvas.referenceResolution);
        Visit(canvas.Object(), box, Vec2(canvas._scale), nullptr, painter, true);
    }
}

namespace {

/// The first toolkit component of each kind on an object: what GetComponent would find
/// for each, from one pass over the components and one table probe per component (each
/// concrete class is worked out once).
struct UiParts {
    enum Kind { kButton, kCanvas, kRect, kImage, kSlider, kText, kZone, kKinds };
    void* found[kKinds] = {};  // each points at its T, whatever base comes first

    // The pointer was stored as a T for this kind, so T must be the class that belongs to `k`; the
    // cast cannot check it. Null when the object has no such component.
    template <class T>
    T* Get(Kind k) const {
        return static_cast<T*>(found[k]);
    }

    explicit UiParts(const GameObject& object) {
        unsigned seen = 0;
        for (const auto& owned : object.Components()) {
            Component* c = owned.get();
            const Offsets& o = OffsetsOf(c);
            // Visits only the kinds not found yet, so the first component of each kind wins. With
            // kinds 101 and seen 001 in binary, 100 is left: countr_zero gives 2, kRect, and m &=
            // m - 1 clears that bit and ends the loop.
            for (unsigned m = o.kinds & ~seen; m; m &= m - 1) {
                const int k = std::countr_zero(m);
                found[k] = reinterpret_cast<char*>(c) + o.offset[k];
            }
            seen |= o.kinds;
        }
    }

private:
    // Zero is a real offset, so absence needs a value that no offset takes.
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Offsets {
        const std::type_info* type = nullptr;
        unsigned kinds = 0;  // bit k: the class is a kind k
        std::ptrdiff_t offset[kKinds];
    };
    // Measures how far the T part lies from the Component part. The distance is the same for every
    // object of one concrete class, which is why it can be stored and added to other pointers
    // later.
    template <class T>
    static std::ptrdiff_t OffsetTo(Component* c) {
        T* t = dynamic_cast<T*>(c);
        return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
    }
    // Looks the class up in an open-addressed table, filling a free slot on a miss. The table is
    // per thread, so no lock is needed. Once all 64 slots are taken, other classes are worked out
    // anew in `scratch`, so a returned reference must be used before the next call.
    static const Offsets& OffsetsOf(Component* c) {
        constexpr size_t kSlots = 64;
        thread_local Offsets table[kSlots];
        thread_local Offsets scratch;
        const std::type_info* type = &typeid(*c);
        // The shift by 58 keeps the top six bits of the 64-bit product, a slot from 0 to 63.
        size_t i =
            static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
        Offsets* slot = &scratch;  // when the table is full
        for (size_t n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
            if (table[i].type == type) return table[i];
            if (!table[i].type) {
                slot = &table[i];
                break;
            }
        }
        slot->type = type;
        slot->offset[kButton] = OffsetTo<Button>(c);
        slot->offset[kCanvas] = OffsetTo<Canvas>(c);
        slot->offset[kRect] = OffsetTo<UiRect>(c);
        slot->offset[kImage] = OffsetTo<Image>(c);
        slot->offset[kSlider] = OffsetTo<Slider>(c);
        slot->offset[kText] = OffsetTo<Text>(c);
        slot->offset[kZone] = OffsetTo<TouchZone>(c);
        slot->kinds = 0;
        for (int k = 0; k < kKinds; ++k)
            if (slot->offset[k] != kNone) slot->kinds |= 1u << k;
        return *slot;
    }
};

}  // namespace

// Places one object, records its hits, draws it and then goes down to its children with the
// resulting rectangle and scale. Parents come before children and earlier siblings before later
// ones, so the end of _hits is what lies on top.
void UiSystem::Visit(GameObject& object, const UiBounds& parent, Vec2 scale, const Button* pressed,
                     UiPainter* painter, bool root) {
    if (!object.ActiveSelf()) return;
    const UiParts parts(object);
    UiBounds rect = parent;
    UiBounds hitRect = parent;  // without the pressed look, so a press near the edge still clicks
    Button* button = parts.Get<Button>(UiParts::kButton);
    // A disabled button counts as absent, but the object's other parts and its children are still
    // visited.
    if (button && !button->IsActiveAndEnabled()) button = nullptr;
    if (!root) {
        if (parts.Get<Canvas>(UiParts::kCanvas))
            return;  // a canvas below a canvas draws as a root of its own
        UiRect* r = parts.Get<UiRect>(UiParts::kRect);
        // Without a UiRect the object keeps its parent's rectangle and scales about the middle.
        const Vec2 pivot = r ? r->pivot : Vec2(0.5f);
        if (r) rect = r->Compute(parent, scale);
        const Vec3 local = object.transform.LocalPosition();
        const Vec3 localScale = object.transform.LocalScale();
        // The move comes before the scaling, so the pivot moves along and the scaling happens
        // about its new place.
        rect.min += Vec2(local.x, local.y) * scale;
        rect.max += Vec2(local.x, local.y) * scale;
        // Keeps the pivot point still: a span from 0 to 100 with pivot 0.5 and factor 0.9 becomes
        // 5 to 95.
        auto scaleAbout = [&](UiBounds& b, Vec2 k) {
            const Vec2 at = b.min + pivot * b.Size();
            b.min = at + (b.min - at) * k;
            b.max = at + (b.max - at) * k;
        };
        Vec2 k(localScale.x, localScale.y);
        if (k != Vec2(1.f)) scaleAbout(rect, k);
        hitRect = rect;
        if (button && button->IsPressed()) {
            scaleAbout(rect, Vec2(button->pressedScale));
            // The pressed scale joins the object's own, so lengths inside a pressed button, such
            // as its label's font size, shrink with it.
            k *= button->pressedScale;
        }
        // A mirroring, negative scale must not hand negative lengths down to the children.
        scale *= glm::abs(k);
        if (r) r->_screen = rect;
    }
    // Handed down to the children, because the image a button tints may sit on an object below it.
    // A pressed button further down takes over for its own subtree.
    if (button && button->IsPressed()) pressed = button;

    const Image* image = parts.Get<Image>(UiParts::kImage);
    if (image && image->IsActiveAndEnabled()) {
        if (painter) {
            const bool tint = pressed && pressed->TargetImage() == image;
            // Corner radii, padding and font sizes have no axis of their own, so they follow the
            // vertical scale.
            DrawImage(*painter, *image, rect, scale.y, tint ? pressed->pressedTint : Vec4(1.f));
        }
        // Recorded before this object's own button and zone, so these lie above the blocker and
        // still get presses, as do the children.
        if (image->blocksPointer) _hits.push_back({Hit::Kind::Blocker, rect, {}, {}});
    }
    if (painter) {
        if (const Slider* s = parts.Get<Slider>(UiParts::kSlider); s && s->IsActiveAndEnabled())
            DrawSlider(*painter, *s, rect, scale.y);
        if (const Text* t = parts.Get<Text>(UiParts::kText); t && t->IsActiveAndEnabled())
            DrawText(*painter, *t, rect, scale.y);
    }
    if (button) _hits.push_back({Hit::Kind::Button, hitRect, Ref<Button>(button), {}});
    if (TouchZone* z = parts.Get<TouchZone>(UiParts::kZone); z && z->IsActiveAndEnabled())
        _hits.push_back({Hit::Kind::Zone, rect, {}, Ref<TouchZone>(z)});

    for (Transform* child : object.transform.Children())
        Visit(child->Object(), rect, scale, pressed, painter, false);
}

// Chooses texture, part and rectangle for the image, then either replays the quads kept from an
// earlier frame or has the painter make new ones and keeps those. PrepareTextures must have run,
// since _iconTexture is used as it stands.
void UiSystem::DrawImage(UiPainter& painter, const Image& image, const UiBounds& rect, float scale,
                         Vec4 tint) {
    const IconAtlas& icons = Icons();
    const Vec4 color = image.color * tint;
    int texture = _iconTexture;
    Vec4 uv = icons.Uv(image.sprite.icon);
    Vec2 pictureSize(1.f);
    if (image.sprite.texture) {
        // Called before the cache is checked, so changed pixels reach the list even when the quads
        // are reused.
        texture = TextureId(painter.List(), image.sprite.texture);
        uv = image.sprite.uvRect;
        // The size of the chosen part, not of the whole texture. A flipped uvRect has a negative
        // span, hence the absolute values. Icons keep the 1 × 1 size, which makes them square.
        pictureSize = Vec2(std::abs(uv.z - uv.x) * static_cast<float>(image.sprite.texture->width),
                           std::abs(uv.w - uv.y) * static_cast<float>(image.sprite.texture->height));
    }
    UiBounds b = rect;
    if (image.preserveAspect && !image.sprite.IsSolid() && pictureSize.x > 0.f && pictureSize.y > 0.f) {
        // The tighter axis decides: a 200 × 100 picture in a 100 × 100 rectangle gets fit 0.5 and
        // is drawn 100 × 50, centred.
        const float fit = std::min(rect.Width() / pictureSize.x, rect.Height() / pictureSize.y);
        const Vec2 size = pictureSize * fit;
        b.min = rect.Center() - size * 0.5f;
        b.max = b.min + size;
    }
    const float radius = image.sprite.IsSolid() ? image.cornerRadius * scale : 0.f;
    const Vec4 circle = icons.Uv(Icon::Circle);
    // Most pictures look the same frame after frame: their quads are kept and added again.
    ImageQuads& q = _imageQuads[&image];
    UiDrawList& list = painter.List();
    // The map is keyed by address, so the reference is checked too: an entry left by a destroyed
    // image must not serve a new one at the same place. Whatever else Fill reads must be compared
    // here, or a change to it would not show.
    if (q.image.Get() == &image && q.rect.min == b.min && q.rect.max == b.max && q.uv == uv &&
        q.texture == texture && q.color == color && q.radius == radius && q.circleUv == circle &&
        q.fillAmount == image.fillAmount && q.fillMethod == image.fillMethod &&
        q.fillFromEnd == image.fillFromEnd) {
        list.AddQuads(q.quads.data(), q.quads.size() / 4, texture);
        return;
    }
    // Fill only appends, so everything from this index on belongs to this image. A fill that draws
    // nothing is kept as an empty list.
    const size_t first = list.vertices.size();
    painter.Fill(image, b, uv, texture, color, radius, circle);
    q.image = Ref<Image>(const_cast<Image*>(&image));
    q.rect = b;
    q.uv = uv;
    q.texture = texture;
    q.color = color;
    q.radius = radius;
    q.circleUv = circle;
    q.fillAmount = image.fillAmount;
    q.fillMethod = image.fillMethod;
    q.fillFromEnd = image.fillFromEnd;
    q.quads.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(first), list.vertices.end());
}

void UiSystem::DrawSlider(UiPainter& painter, const Slider& slider, const UiBounds& rect, float scale) {
    const IconAtlas& icons = Icons();
    const Vec4 white = icons.Uv(Icon::None), circle = icons.Uv(Icon::Circle);
    const float radius = slider.cornerRadius * scale;
    painter.Rounded(rect, radius, slider.backgroundColor, white, circle);
    const float pad = slider.padding * scale;
    UiBounds inner{rect.min + Vec2(pad), rect.max - Vec2(pad)};
    // A 200 pixel bar with padding 5 leaves 190 inside, so a value halfway along its range fills
    // 95.
    const float width = inner.Width() * std::clamp(slider.NormalizedValue(), 0.f, 1.f);
    if (width <= 0.f || inner.Height() <= 0.f) return;
    inner.max.x = inner.min.x + width;
    // Taking the padding off the radius keeps the two curves parallel: radius 12 with padding 4
    // gives the fill 8.
    painter.Rounded(inner, std::max(0.f, radius - pad), slider.fillColor, white, circle);
}

// Works in two cached stages: LayoutText places the glyphs, and the quads made from them are kept
// beside the layout. A change of colour alone repeats only the second stage.
void UiSystem::DrawText(UiPainter& painter, const Text& text, const UiBounds& rect, float scale) {
    if (text.GetText().empty() || text.color.a <= 0.f) return;
    Font& font = GetFont();
    if (!font.Loaded()) return;
    Font::LayoutOptions o;
    o.pixelSize = text.fontSize * scale;
    o.align = text.alignment;
    o.verticalAlign = text.verticalAlignment;
    o.lineSpacing = text.lineSpacing;
    // Zero stands for no wrapping, so a rectangle of no width asks for 1 pixel instead.
    o.wrapWidth = text.wrap ? std::max(rect.Width(), 1.f) : 0.f;
    const float d = text.effectDistance * scale;
    if (text.effect == TextEffect::Outline && d > 0.f) o.outline = d;
    TextLayout& layout = LayoutText(font, text, rect, o);
    if (!layout.drawn) return;
    const std::vector<GlyphQuad>& glyphs = layout.glyphs;

    Vec4 effect = text.effectColor;
    // The effect fades along with the text; without this an outline would stay behind a label
    // fading out.
    effect.a *= text.color.a;
    UiDrawList& list = painter.List();
    // LayoutText clears `painted` when it places glyphs anew, so quads of an older layout can't
    // pass this test.
    if (layout.painted && layout.effect == text.effect && layout.effectColor == effect &&
        layout.effectDistance == d && layout.color == text.color && layout.texture == painter.FontTexture()) {
        list.AddQuads(layout.quads.data(), layout.quads.size() / 4, layout.texture);
        return;
    }
    const size_t first = list.vertices.size();
    if (text.effect == TextEffect::Shadow) {
        painter.Glyphs(glyphs, Vec2(d, d), effect);
    } else if (text.effect == TextEffect::Outline && d > 0.f) {
        // The grown glyphs, one layer behind the text (not eight shifted copies: a software
        // rasteriser pays for every layer of blended pixels). Shifted copies overlap about
        // four deep around a glyph, which is how dense an outline of this colour looks.
        Vec4 dense = effect;
        // Four layers of alpha a let (1 - a)^4 through: 0.7 becomes 1 - 0.3^4, about 0.99, and
        // 0.35 becomes about 0.82.
        dense.a = 1.f - std::pow(1.f - std::clamp(effect.a, 0.f, 1.f), 4.f);
        painter.Glyphs(layout.outlineGlyphs, Vec2(0.f), dense);
    }
    // Added last, so the text covers its own shadow or outline.
    painter.Glyphs(glyphs, Vec2(0.f), text.color);
    layout.quads.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(first), list.vertices.end());
    layout.painted = true;
    layout.effect = text.effect;
    layout.effectColor = effect;
    layout.effectDistance = d;
    layout.color = text.color;
    layout.texture = painter.FontTexture();
}

// Returns the stored layout when nothing it depends on has changed, else places the glyphs again.
// The stored options are the ones asked for, before shrinking, so that the next call compares like
// with like.
UiSystem::TextLayout& UiSystem::LayoutText(Font& font, const Text& text, const UiBounds& rect,
                                           const Font::LayoutOptions& o) {
    TextLayout& l = _textLayouts[&text];
    // Wrapped text already fits the width by breaking lines, so shrinking does not apply to it.
    const bool shrink = text.shrinkToFit && !text.wrap;
    auto same = [](const Font::LayoutOptions& a, const Font::LayoutOptions& b) {
        return a.pixelSize == b.pixelSize && a.align == b.align && a.verticalAlign == b.verticalAlign &&
               a.lineSpacing == b.lineSpacing && a.wrapWidth == b.wrapWidth && a.outline == b.outline;
    };
    if (l.text.Get() == &text && l.generation == font.Generation() && l.shrinkToFit == shrink &&
        l.rect.min == rect.min && l.rect.max == rect.max && same(l.options, o) && l.string == text.GetText())
        return l;
    l.text = Ref<Text>(const_cast<Text*>(&text));
    l.painted = false;
    l.string = text.GetText();
    l.options = o;
    l.shrinkToFit = shrink;
    l.rect = rect;
    l.glyphs.clear();
    l.outlineGlyphs.clear();
    Font::LayoutOptions fitted = o;
    fitted.outline = 0.f;
    if (shrink) {
        const float width = font.Measure(text.GetText(), fitted).x;
        // Text 300 pixels wide at size 48 in a 200 pixel rectangle is drawn at size 32.
        if (width > rect.Width() && width > 0.f) fitted.pixelSize *= std::max(rect.Width(), 0.f) / width;
    }
    // Below one pixel nothing is laid out, and DrawText skips the label.
    l.drawn = fitted.pixelSize >= 1.f;
    const int generation = font.Generation();
    if (l.drawn) {
        font.Layout(text.GetText(), rect, fitted, l.glyphs);
        if (o.outline > 0.f) {
            Font::LayoutOptions grown = fitted;
            grown.outline = o.outline;  // screen pixels, whatever the shrinking did
            font.Layout(text.GetText(), rect, grown, l.outlineGlyphs);
        }
    }
    // An atlas emptied halfway through leaves some of these glyphs pointing at the old
    // one: keep them for this drawing only (Render draws everything again).
    l.generation = font.Generation() == generation ? generation : -1;
    return l;
}

// A list set by SetTarget comes first, then the render system's, and last a list owned here, so
// there is always one to draw into.
UiDrawList& UiSystem::ResolveTarget(Engine& engine) {
    if (_target) return *_target;
#if defined(TETHER_UI_WITH_RENDER)
    if (auto* render = engine.FindSystem<RenderSystem>()) return render->Ui();
#else
    (void)engine;
#endif
    return _ownList;
}

void UiSystem::Render(Engine& engine, float /*alpha*/) {
    // Entries are keyed by address and outlive their component, so every 600 renders those whose
    // reference no longer gives that address are dropped. Otherwise the maps would grow as labels
    // and images come and go.
    if (++_rendersSincePurge >= 600) {
        _rendersSincePurge = 0;
        std::erase_if(_textLayouts, [](const auto& entry) { return entry.second.text.Get() != entry.first; });
        std::erase_if(_imageQuads, [](const auto& entry) { return entry.second.image.Get() != entry.first; });
    }
#if defined(TETHER_UI_WITH_RENDER)
    if (!_target)
        if (auto* render = engine.FindSystem<RenderSystem>(); render && !render->HasGpu())
            return;  // nothing will draw the list (the null renderer); input still lays out
#endif
    UiDrawList& list = ResolveTarget(engine);
    _drawn = &list;
    list.Clear();
    // Must come before the painter is made, which copies the texture numbers this call sets.
    PrepareTextures(list);
    UiPainter painter(list, _iconTexture, _fontTexture);
    // Read before the walk, because drawing text can load the font or empty its atlas, either of
    // which may change it.
    const int generation = _font.Generation();
    Traverse(engine, &painter);
    if (_font.Generation() != generation) {
        // The atlas was emptied halfway (first use, or full): draw again with fresh glyphs.
        list.Clear();
        Traverse(engine, &painter);
    }
    // Glyphs drawn for the first time this frame are in the atlas now: send it along.
    if (_font.Loaded() && _font.Atlas().version != _fontVersion) {
        UiTexture& slot = list.textures[static_cast<size_t>(_fontTexture)];
        slot.pixels = _font.Atlas().pixels;
        // The slot counts its own changes; _fontVersion remembers which state of the font's atlas
        // it holds.
        ++slot.version;
        _fontVersion = _font.Atlas().version;
    }
}

void UiSystem::PrepareTextures(UiDrawList& list) {
    const int highest = std::max(_iconTexture, _fontTexture);
    // The numbers hold only for the list that gave them out. A list now too short to contain them
    // has had its textures replaced.
    if (_registeredIn == &list && highest >= 0 && static_cast<int>(list.textures.size()) > highest) return;
    // A new list (or one whose textures were replaced): register ours again.
    _registeredIn = &list;
    _iconTexture = list.AddTexture(Icons().Texture());
    UiTexture atlas;
    atlas.width = atlas.height = Font::kAtlasSize;
    atlas.channels = 1;
    atlas.pixels = _font.Atlas().pixels;
    _fontTexture = list.AddTexture(std::move(atlas));
    _fontVersion = _font.Atlas().version;
    // These numbers belonged to the earlier registration. TextureId adds each texture again when
    // it is next drawn.
    _userTextures.clear();
}

// Gives the number of a game texture in the list, copying its pixels only when it is new or its
// version has changed. `texture` must not be null, or it would match an entry whose texture is
// gone.
int UiSystem::TextureId(UiDrawList& list, const std::shared_ptr<const UiTexture>& texture) {
    UserTexture* freeSlot = nullptr;
    for (UserTexture& u : _userTextures) {
        auto live = u.texture.lock();
        if (live == texture) {
            if (u.version != texture->version) {
                UiTexture& slot = list.textures[static_cast<size_t>(u.id)];
                // The slot's version goes on counting instead of taking the source's: a slot at 5
                // given a texture at version 1 becomes 6, so the change is seen.
                uint32_t v = slot.version;
                slot = *texture;
                slot.version = v + 1;
                u.version = texture->version;
            }
            return u.id;
        }
        // Only remembered here, as a later entry may still be the texture itself.
        if (!live && !freeSlot) freeSlot = &u;
    }
    // A texture no longer used by anyone gives its slot to the new one.
    int id;
    if (freeSlot) {
        id = freeSlot->id;
        UiTexture& slot = list.textures[static_cast<size_t>(id)];
        uint32_t v = slot.version;
        slot = *texture;
        slot.version = v + 1;
        *freeSlot = {texture, id, texture->version};
    } else {
        id = list.AddTexture(*texture);
        _userTextures.push_back({texture, id, texture->version});
    }
    return id;
}

// --- input ---------------------------------------------------------------------------

void UiSystem::BeginFrame(Engine& engine) {
    // The layout is for routing this frame's events; with none to route, the one the last
    // Render made stands (nothing between the two reads it, and Render lays out again).
    const Input* input = engine.FindSystem<Input>();
    // Without an Input system the layout is still made, and RouteInput then does nothing.
    if (input && input->Pointers().empty() && input->Keys().empty()) return;
    Layout(engine);
    RouteInput(engine);
}

void UiSystem::RouteInput(Engine& engine) {
    const Input* input = engine.FindSystem<Input>();
    if (!input) return;
    for (const PointerEvent& e : input->Pointers()) {
        switch (e.phase) {
            case PointerEvent::Phase::Down:
                PointerDown(e.id, e.position);
                break;
            case PointerEvent::Phase::Move:
                PointerMove(e.id, e.position);
                break;
            case PointerEvent::Phase::Up:
                PointerUp(e.id, e.position);
                break;
        }
    }
    for (const KeyEvent& k : input->Keys()) KeyChange(k.key, k.down);
}

// Walks the hits from the top down. Areas of the other kind are passed over, so a zone drawn above
// a button does not hide it; only a blocker ends the search.
const UiSystem::Hit* UiSystem::TopHit(Vec2 p, Hit::Kind kind) const {
    for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
        if (!it->bounds.Contains(p)) continue;
        if (it->kind == Hit::Kind::Blocker) return nullptr;
        if (it->kind == kind) return &*it;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 p) const {
    const Hit* h = TopHit(p, Hit::Kind::Button);
    return h ? h->button.Get() : nullptr;
}

TouchZone* UiSystem::ZoneAt(Vec2 p) const {
    // A button wins over a zone at the same point even when the zone was drawn later.
    if (TopHit(p, Hit::Kind::Button)) return nullptr;
    const Hit* h = TopHit(p, Hit::Kind::Zone);
    return h ? h->zone.Get() : nullptr;
}

void UiSystem::PointerDown(int pointer, Vec2 p) {
    // A down without its up (a lost event) ends the earlier press first.
    for (const Capture& c : _captures)
        if (c.pointer == pointer) {
            PointerUp(pointer, p);
            // PointerUp has erased from _captures, so the loop must not go on. That release
            // happens at the new position and clicks the old button if the point lies on it.
            break;
        }
    if (const Hit* h = TopHit(p, Hit::Kind::Button)) {
        Button* b = h->button.Get();
        if (b && b->interactable) {
            // A second finger on the same button takes it over. The first finger's capture stays,
            // but its move and lift no longer match _pointer and leave the button alone.
            b->_pointer = pointer;
            b->_over = true;
            _captures.push_back({pointer, h->button, {}});
        }
        return;  // a button, even one not interactable, keeps the press from the zones
    }
    if (const Hit* h = TopHit(p, Hit::Kind::Zone)) {
        if (TouchZone* z = h->zone.Get()) {
            // Recorded before PressBy runs the listeners. A locked zone is captured too, though it
            // ignores the press; the later release then finds no holder and does nothing.
            _captures.push_back({pointer, {}, h->zone});
            z->PressBy(pointer);
        }
    }
}

void UiSystem::PointerMove(int pointer, Vec2 p) {
    for (const Capture& c : _captures) {
        Button* b = c.pointer == pointer ? c.button.Get() : nullptr;
        if (!b || b->_pointer != pointer) continue;
        // Worked out afresh from the button's recorded area, so sliding off and back on sets it
        // again. What covers the button is not considered during a drag.
        b->_over = false;
        for (const Hit& h : _hits)
            if (h.kind == Hit::Kind::Button && h.button == b && h.bounds.Contains(p)) b->_over = true;
    }
}

void UiSystem::PointerUp(int pointer, Vec2 p) {
    auto it = std::find_if(_captures.begin(), _captures.end(),
                           [&](const Capture& c) { return c.pointer == pointer; });
    if (it == _captures.end()) return;
    Capture c = *it;
    // Copied and erased first, because the listeners called below may press or release pointers
    // themselves.
    _captures.erase(it);
    if (TouchZone* z = c.zone.Get()) z->ReleaseBy(pointer);
    if (Button* b = c.button.Get(); b && b->_pointer == pointer) {
        bool over = false;  // the click counts only where the pointer lifts
        for (const Hit& h : _hits)
            if (h.kind == Hit::Kind::Button && h.button == b && h.bounds.Contains(p)) over = true;
        // Reset before Click, so the handler finds the button already released. Nothing touches
        // the button after the call.
        b->_pointer = PointerIds::kNone;
        b->_over = false;
        if (over) b->Click();
    }
}

bool UiSystem::ClickHotkey(InputKey key) {
    // From the top down; a blocker (a screen's backdrop) hides every button below it.
    for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
        if (it->kind == Hit::Kind::Blocker) return false;
        Button* b = it->kind == Hit::Kind::Button ? it->button.Get() : nullptr;
        // A button that is not interactable is passed over and the search goes on below it,
        // whereas a pointer press stops at it.
        if (b && b->interactable && b->key == key) {
            b->Click();
            return true;
        }
    }
    return false;
}

// A key goes to one taker: Back to onBack alone, other keys to a matching button first, and only
// Left and Right on to the zones.
void UiSystem::KeyChange(InputKey key, bool down) {
    if (key == InputKey::Back) {
        if (down) onBack.Invoke();
        return;
    }
    if (down && ClickHotkey(key)) return;
    if (key != InputKey::Left && key != InputKey::Right) return;
    if (down) {
        for (const Hit& h : _hits) {
            TouchZone* z = h.kind == Hit::Kind::Zone ? h.zone.Get() : nullptr;
            // A repeated down for a key already held adds no second hold.
            if (!z || z->key != key || z->IsHeldBy(PointerIds::kKeys)) continue;
            _keyHolds.emplace_back(key, h.zone);
            z->PressBy(PointerIds::kKeys);
        }
        return;
    }
    // Taken out first, so listeners run by ReleaseBy can add holds without disturbing this loop.
    // Holds of the other key are put back: lifting Left leaves those of Right in place.
    auto holds = std::move(_keyHolds);
    _keyHolds.clear();
    for (auto& [k, zone] : holds) {
        if (k != key) {
            _keyHolds.emplace_back(k, zone);
            continue;
        }
        if (TouchZone* z = zone.Get()) z->ReleaseBy(PointerIds::kKeys);
    }
}

}  // namespace engine
