#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace content {

/// Brings a dialog's card in a moment after its panel shows, so what happened behind it
/// (the wreck) is seen first: the backdrop darkens, then the card pops in. The card's
/// button takes no taps, and the card carries no tag (what tools look for), until it has
/// grown to its size. Sits on the panel.
class CardIntro : public engine::Component {
public:
    engine::Ref<engine::GameObject> card;  ///< kept inactive until its moment
    engine::Ref<engine::Image> backdrop;
    engine::Ref<engine::Button> button;
    const char* tag = nullptr;  ///< the card's tag once it shows in full
    float delay = 0.6f;         ///< seconds from the panel showing to the card showing
    float darken = 0.5f;        ///< seconds the backdrop takes to reach its colour
    float pop = 0.2f;           ///< seconds the card takes to grow to its size
    float backdropAlpha = 0.55f;

    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Routine ShowCard();
    float _shown = 0.f;  // seconds since the panel showed
};

}  // namespace content
