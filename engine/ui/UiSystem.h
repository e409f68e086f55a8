#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/platform/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Font.h"
#include "engine/ui/IconDrawing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class IconAtlas;
class Image;
class Slider;
class Text;
class TouchZone;
class UiPainter;

/// The interface toolkit's service: lays out every shown canvas, routes the frame's
/// pointer and key events to buttons and touch zones, and fills a UiDrawList for the
/// renderer. Headless runs lay out and route the same way.
///
/// Order of systems (hooks run in the order systems are added): add the UiSystem after
/// engine::Input and after the platform backend that pushes events into it (its
/// BeginFrame must have run first), and before the RenderSystem, whose Render draws the
/// list this Render fills: Input, platform, ..., UiSystem, RenderSystem.
///
/// Pointers: a press goes first to the topmost button under it; only when there is none
/// does it go to the topmost touch zone. An Image with `blocksPointer` stops the search
/// for everything below it. Keys: InputKey::Back runs `onBack`; any other key first clicks
/// the topmost shown button whose `key` names it, and otherwise InputKey::Left / Right
/// hold the zones whose `key` names them.
class UiSystem : public System {
public:
    struct Options {
        std::string fontPath = Font::kDefaultPath;
    };

    UiSystem();
    explicit UiSystem(Options options);
    ~UiSystem() override;

    /// Lays out, then routes this frame's input events.
    void BeginFrame(Engine& engine) override;
    /// Lays out again (the frame's callbacks may have changed things) and fills the list.
    void Render(Engine& engine, float alpha) override;

    /// Where Render draws. Unset (null), it is the RenderSystem's Ui() list when the engine
    /// has a RenderSystem, else a list of the UiSystem's own. A list set here must outlive
    /// this system.
    void SetTarget(UiDrawList* list);
    /// The list the last Render filled (the UiSystem's own before the first Render).
    UiDrawList& DrawList() { return _drawn ? *_drawn : _ownList; }

    /// Runs when the back key goes down (Esc, a phone's back button).
    CallbackList onBack;

    /// The toolkit's font, read from the options' path on first use; one warning line
    /// when it cannot be read (text is then not drawn).
    Font& GetFont();
    /// The icons, drawn on first use: the engine's own and those added.
    const IconAtlas& Icons();
    /// Gives `icon` its drawing; a later drawing of the same icon replaces the earlier.
    /// The atlas is drawn again at its next use, so add a game's icons before its first
    /// frame (drawing the atlas takes a few milliseconds).
    void AddIcon(Icon icon, std::string name, IconDrawing draw);
    /// Every icon with a drawing: the engine's own, then those added.
    const std::vector<IconEntry>& IconDrawings() const { return _iconDrawings; }

    /// Lays out every shown canvas for the current screen size (BeginFrame and Render do).
    void Layout(Engine& engine);
    /// The topmost interactable button or touch zone at a screen point after the last
    /// layout, honouring blocking images; null when none.
    Button* ButtonAt(Vec2 screenPoint) const;
    TouchZone* ZoneAt(Vec2 screenPoint) const;

    /// Canvases enter and leave through their OnEnable / OnDisable.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Hit {
        enum class Kind { Blocker, Button, Zone };
        Kind kind = Kind::Blocker;
        UiBounds bounds;
        Ref<Button> button;
        Ref<TouchZone> zone;
    };
    struct Capture {
        int pointer = 0;
        Ref<Button> button;
        Ref<TouchZone> zone;
    };
    struct UserTexture {
        std::weak_ptr<const UiTexture> texture;
        int id = -1;
        uint32_t version = 0;
    };
    /// A label's glyphs as last laid out, with everything they were laid out from: most
    /// labels read the same frame after frame, and laying out is the toolkit's dearest step.
    struct TextLayout {
        Ref<Text> text;
        std::string string;
        Font::LayoutOptions options;  // before shrinking to fit
        bool shrinkToFit = false;
        UiBounds rect;
        int generation = -1;  // of the font atlas the glyphs point into
        bool drawn = false;   // large enough to draw at all
        std::vector<GlyphQuad> glyphs;
        std::vector<GlyphQuad> outlineGlyphs;  // the same grown by the outline, when it has one
        // The quads last painted from these glyphs (outline or shadow, then the text) and
        // what they were painted with.
        bool painted = false;
        TextEffect effect = TextEffect::None;
        Vec4 effectColor{0.f}, color{0.f};
        float effectDistance = 0.f;
        int texture = -1;
        std::vector<UiVertex> quads;
    };
    TextLayout& LayoutText(Font& font, const Text& text, const UiBounds& rect, const Font::LayoutOptions& o);
    /// A picture's quads as last painted, with what they were painted from.
    struct ImageQuads {
        Ref<Image> image;
        UiBounds rect;
        Vec4 uv{0.f}, color{0.f}, circleUv{0.f};
        int texture = -1;
        float radius = 0.f;
        float fillAmount = 0.f;
        FillMethod fillMethod = FillMethod::Horizontal;
        bool fillFromEnd = false;
        std::vector<UiVertex> quads;
    };

    void Traverse(Engine& engine, UiPainter* painter);
    void Visit(GameObject& object, const UiBounds& parent, Vec2 scale, const Button* pressed,
               UiPainter* painter, bool root);
    void DrawImage(UiPainter& painter, const Image& image, const UiBounds& rect, float scale, Vec4 tint);
    void DrawSlider(UiPainter& painter, const Slider& slider, const UiBounds& rect, float scale);
    void DrawText(UiPainter& painter, const Text& text, const UiBounds& rect, float scale);
    const Hit* TopHit(Vec2 p, Hit::Kind kind) const;
    void RouteInput(Engine& engine);
    void PointerDown(int pointer, Vec2 p);
    void PointerMove(int pointer, Vec2 p);
    void PointerUp(int pointer, Vec2 p);
    /// Clicks the topmost unblocked button that has `key` as its hotkey; false when none.
    bool ClickHotkey(InputKey key);
    void KeyChange(InputKey key, bool down);
    void PrepareTextures(UiDrawList& list);
    int TextureId(UiDrawList& list, const std::shared_ptr<const UiTexture>& texture);
    UiDrawList& ResolveTarget(Engine& engine);

    Options _options;
    Font _font;
    bool _fontTried = false;
    std::unique_ptr<IconAtlas> _icons;
    std::vector<IconEntry> _iconDrawings;
    std::vector<Ref<Canvas>> _canvases;
    long long _nextCanvasOrder = 0;
    std::vector<Hit> _hits;
    std::vector<Capture> _captures;
    std::vector<std::pair<InputKey, Ref<TouchZone>>> _keyHolds;
    std::unordered_map<const Text*, TextLayout> _textLayouts;
    std::unordered_map<const Image*, ImageQuads> _imageQuads;
    int _rendersSincePurge = 0;

    UiDrawList _ownList;
    UiDrawList* _target = nullptr;
    UiDrawList* _drawn = nullptr;
    UiDrawList* _registeredIn = nullptr;  // the list the texture ids below belong to
    int _iconTexture = -1;
    int _fontTexture = -1;
    uint32_t _fontVersion = 0;
    std::vector<UserTexture> _userTextures;
};

}  // namespace engine
