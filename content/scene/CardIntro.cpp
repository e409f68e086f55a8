/*
 * Stages a dialog's card on two clocks that OnEnable starts together: a routine that switches on
 * the card, tag and button, and a frame counter that drives the fade and the growth.
 */
#include "content/scene/CardIntro.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace content {

void CardIntro::OnEnable() {
    _shown = 0.f;
    if (card) {
        card->SetActive(false);
        card->SetTag("");
    }
    if (button) button->interactable = false;
    if (backdrop) backdrop->color.a = 0.f;
    StartRoutine(ShowCard());
}

void CardIntro::OnUpdate() {
    _shown += GetEngine().GetTime().DeltaTime();
    if (backdrop) backdrop->color.a = backdropAlpha * std::clamp(_shown / darken, 0.f, 1.f);
    if (card && card->ActiveSelf()) {
        const float t = std::clamp((_shown - delay) / pop, 0.f, 1.f);
        // Halfway, t = 0.5 gives 0.8 + 0.2 * 0.75 = 0.95; t = 1 gives full size.
        const float s = 0.8f + 0.2f * t * (2.f - t);  // eases out
        card->transform.SetLocalScale(engine::Vec3(s, s, 1.f));
    }
}

engine::Routine CardIntro::ShowCard() {
    co_await engine::Wait(delay);
    if (card) {
        // Shrunk before it is activated, so it never flashes up at full size.
        card->transform.SetLocalScale(engine::Vec3(0.8f, 0.8f, 1.f));
        card->SetActive(true);
    }
    co_await engine::Wait(pop);
    if (card && tag) card->SetTag(tag);
    if (button) button->interactable = true;
}

}  // namespace content
