#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
class UiRect;
}  // namespace engine

namespace content {

/// The building blocks of the game's screens, in the look of the level screens: canvases,
/// placed boxes, outlined text, rounded buttons with an icon, dark backdrops and cards.
namespace ScreenKit {
engine::GameObject& CanvasRoot(engine::Engine& e, const char* name, int order);
engine::GameObject& Node(engine::Engine& e, engine::GameObject& parent, const char* name);
engine::UiRect& RectOf(engine::GameObject& o);
engine::GameObject& Placed(engine::Engine& e, engine::GameObject& parent, const char* name,
                           engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos = {});
engine::GameObject& Filled(engine::Engine& e, engine::GameObject& parent, const char* name);
engine::Text& AddText(engine::GameObject& o, std::string s, float size, engine::Vec4 color);
engine::Text& AddText(engine::GameObject& o, std::string s, float size);
engine::Image& AddImage(engine::GameObject& o, engine::Sprite sprite, engine::Vec4 color, float radius = 0.f);
/// A dark full-screen backdrop that keeps presses from reaching the touch zones.
void Backdrop(engine::Engine& e, engine::GameObject& panel, float alpha = 0.55f);
/// A rounded button with an icon and an optional label.
engine::Button& AddButton(engine::Engine& e, engine::GameObject& parent, const char* name,
                          engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos, engine::Vec4 color,
                          engine::Icon icon, const char* label = nullptr);
/// A full-screen panel with a backdrop and a card of `cardSize` in the middle (moved by
/// `cardShift`), with a title at its top; returns the panel, the card is its last child.
engine::GameObject& Dialog(engine::Engine& e, engine::GameObject& root, const char* name, const char* title,
                           engine::Vec4 titleColor, engine::Vec2 cardSize,
                           engine::Vec2 cardShift = engine::Vec2(0.f));
}  // namespace ScreenKit

}  // namespace content
