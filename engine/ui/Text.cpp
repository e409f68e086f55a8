/*
 * Measures the label with the UiSystem's font; wrapWidth keeps its default of 0, so wrap has no
 * effect here.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 Text::PreferredSize() const {
    auto* ui = GetEngine().FindSystem<UiSystem>();
    if (!ui) return Vec2(0.f);
    Font::LayoutOptions o;
    o.pixelSize = fontSize;
    o.lineSpacing = lineSpacing;
    return ui->GetFont().Measure(_text, o);
}

}  // namespace engine
