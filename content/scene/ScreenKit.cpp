/*
 * Builds UI objects in small layers: Node makes an object with a UiRect, Placed and Filled also
 * lay it out, and AddText and AddImage put content on it. AddButton and Dialog combine these into
 * finished widgets. The order in which children are created matters, because callers find the
 * backdrop and the card of a dialog by their position among the panel's children.
 */
#include "content/scene/ScreenKit.h"

#include "content/scene/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content {

using engine::GameObject;
using engine::Icon;
using engine::Sprite;
using engine::Vec2;
using engine::Vec4;

GameObject& ScreenKit::CanvasRoot(engine::Engine& e, const char* name, int order) {
    GameObject& o = e.CreateObject(name);
    o.AddComponent<engine::Canvas>().sortOrder = order;
    return o;
}

GameObject& ScreenKit::Node(engine::Engine& e, GameObject& parent, const char* name) {
    GameObject& o = e.CreateObject(name, &parent.transform);
    o.AddComponent<engine::UiRect>();
    return o;
}

// The object must already have a UiRect, as those from Node, Placed and Filled do; the result is
// dereferenced without a check.
engine::UiRect& ScreenKit::RectOf(GameObject& o) {
    return *o.GetComponent<engine::UiRect>();
}

GameObject& ScreenKit::Placed(engine::Engine& e, GameObject& parent, const char* name, Vec2 anchor, Vec2 size,
                              Vec2 pos) {
    GameObject& o = Node(e, parent, name);
    RectOf(o).Place(anchor, size, pos);
    return o;
}

GameObject& ScreenKit::Filled(engine::Engine& e, GameObject& parent, const char* name) {
    GameObject& o = Node(e, parent, name);
    RectOf(o).Stretch();
    return o;
}

engine::Text& ScreenKit::AddText(GameObject& o, std::string s, float size, Vec4 color) {
    auto& t = o.AddComponent<engine::Text>(std::move(s));
    t.fontSize = size;
    t.color = color;
    // Larger text gets a wider outline: size 40 still gets 2, size 42 gets 3.
    t.effectDistance = size > 40.f ? 3.f : 2.f;
    t.shrinkToFit = true;
    return t;
}

engine::Text& ScreenKit::AddText(GameObject& o, std::string s, float size) {
    return AddText(o, std::move(s), size, Palette::TEXT);
}

engine::Image& ScreenKit::AddImage(GameObject& o, Sprite sprite, Vec4 color, float radius) {
    auto& img = o.AddComponent<engine::Image>(std::move(sprite), color);
    img.cornerRadius = radius;
    // Asks the image's own sprite, because the parameter has been moved from by now. Icons and
    // textures keep their proportions, while solid fills stretch to the whole box.
    img.preserveAspect = !img.sprite.IsSolid();
    return img;
}

void ScreenKit::Backdrop(engine::Engine& e, GameObject& panel, float alpha) {
    auto& img = AddImage(Filled(e, panel, "Backdrop"), Sprite::Solid(), Vec4(0.02f, 0.03f, 0.06f, alpha));
    img.blocksPointer = true;
}

// All inner measures follow the height, so a button scales as a whole. The corner radius is half
// the height, which turns a 60 by 60 button into a circle and a 300 by 96 one into a pill.
engine::Button& ScreenKit::AddButton(engine::Engine& e, GameObject& parent, const char* name, Vec2 anchor,
                                     Vec2 size, Vec2 pos, Vec4 color, Icon icon, const char* label) {
    GameObject& o = Placed(e, parent, name, anchor, size, pos);
    AddImage(o, Sprite::Solid(), color, size.y * 0.5f);
    auto& button = o.AddComponent<engine::Button>();
    float iconSize = size.y * 0.62f;
    if (label) {
        GameObject& ic = Placed(e, o, "Icon", {0, 0.5f}, {iconSize, iconSize}, {size.y * 0.3f, 0});
        AddImage(ic, Sprite::FromIcon(icon), Palette::TEXT);
        GameObject& tx = Node(e, o, "Label");
        // The icon ends at 0.3 + 0.62 = 0.92 of the height, so a left padding of 0.95 keeps the
        // label clear of it. At height 96 that is 88.3 against 91.2.
        RectOf(tx).Stretch({0, 0}, {1, 1}, Vec4(size.y * 0.95f, 0, size.y * 0.35f, 0));
        AddText(tx, label, size.y * 0.42f);
    } else {
        GameObject& ic = Placed(e, o, "Icon", {0.5f, 0.5f}, {iconSize, iconSize});
        button.image = &AddImage(ic, Sprite::FromIcon(icon), Palette::TEXT);
        // The state images of the sound and vibration buttons are swapped on the icon.
    }
    return button;
}

GameObject& ScreenKit::Dialog(engine::Engine& e, GameObject& root, const char* name, const char* title,
                              Vec4 titleColor, Vec2 cardSize, Vec2 cardShift) {
    GameObject& panel = Filled(e, root, name);
    // Has to come before the card: callers take the panel's first child as the backdrop and its
    // last as the card.
    Backdrop(e, panel);
    GameObject& card = Placed(e, panel, "Card", {0.5f, 0.5f}, cardSize, cardShift);
    AddImage(card, Sprite::Solid(), Palette::PANEL, 28);
    AddText(Placed(e, card, "Title", {0.5f, 0}, {cardSize.x - 40.f, 80}, {0, 30}), title, 50, titleColor);
    return panel;
}

}  // namespace content
