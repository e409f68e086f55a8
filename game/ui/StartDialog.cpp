/*
 * Fills in the start screen from GameManager and begins the race on a button press. The level
 * label is rewritten at each enable, but the coin total only in OnStart, so it does not follow
 * later changes. StartGame sets isGamePlaying, which SettingsPanel polls to reveal its race
 * counters.
 */
#include "game/ui/StartDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace game {

void StartDialog::OnEnable() {
    const GameManager* gm = GameManager::Instance;
    if (gm && _levelText)
        _levelText->SetText(std::string(Constants::Values::LEVEL_UI_NAME) + " " +
                            std::to_string(gm->currentLevel));
}

void StartDialog::OnStart() {
    SetListeners();
    const GameManager* gm = GameManager::Instance;
    if (gm && _totalCoins) _totalCoins->SetText(std::to_string(gm->totalMoney));
}

void StartDialog::SetListeners() {
    if (!_startBtn) return;
    _startBtn->AddListener([self = engine::Ref<StartDialog>(this)] {
        if (self) self->StartGame();
    });
}

void StartDialog::StartGame() {
    if (GameManager* gm = GameManager::Instance) gm->isGamePlaying = true;
    if (_startDialog) _startDialog->SetActive(false);
}

}  // namespace game
