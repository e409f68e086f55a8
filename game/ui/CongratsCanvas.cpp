/*
 * Activates the congratulation overlay when the show-congrats event fires, listening from OnStart
 * until OnDestroy. Nothing here deactivates it again, and with _congatrsCanvas unset the event has
 * no effect.
 */
#include "game/ui/CongratsCanvas.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace game {

void CongratsCanvas::OnStart() {
    SubscribeEvents();
}

void CongratsCanvas::OnDestroy() {
    UnsubscribeEvents();
}

void CongratsCanvas::SubscribeEvents() {
    EventManager::AddShowCongrats(engine::Delegate::Bind<&CongratsCanvas::EnableCongrats>(this));
}

void CongratsCanvas::UnsubscribeEvents() {
    EventManager::RemoveShowCongrats(engine::Delegate::Bind<&CongratsCanvas::EnableCongrats>(this));
}

void CongratsCanvas::EnableCongrats() {
    if (_congatrsCanvas) _congatrsCanvas->SetActive(true);
}

}  // namespace game
