#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fadeable.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/ui/Font.h"

namespace engine {

/// How a label stands out from what lies behind it.
enum class TextEffect { None, Shadow, Outline };

/// A text label drawn in the rectangle of its object with the toolkit's font (DejaVu Sans
/// Bold). By default it has a thin dark outline, so it reads over the track.
class Text : public Component, public Fadeable {
public:
    float fontSize = 36.f;  ///< em size in reference pixels
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    TextEffect effect = TextEffect::Outline;
    Vec4 effectColor{0.f, 0.f, 0.f, 0.7f};  ///< its alpha is multiplied by the text's
    float effectDistance = 2.f;             ///< outline width or shadow offset, reference pixels
    float lineSpacing = 1.f;
    bool wrap = false;         ///< break lines between words to fit the rectangle's width
    bool shrinkToFit = false;  ///< draw smaller when the widest line would not fit

    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    void SetText(std::string text) { _text = std::move(text); }
    /// The label's string (UTF-8).
    const std::string& GetText() const { return _text; }

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    /// Width and height in reference pixels of the text at fontSize, lines broken only at
    /// '\n'. Zero when the engine has no UiSystem or its font failed to load.
    Vec2 PreferredSize() const;

private:
    std::string _text;
};

}  // namespace engine
