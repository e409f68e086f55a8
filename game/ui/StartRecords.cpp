/*
 * Shows the stored best on the start screen as a label and a row of lit or dim stars. OnStart
 * settles the key, then Refresh reads the store again on each call, so it can be repeated after a
 * change.
 */
#include "game/ui/StartRecords.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SavedRecords.h"

namespace game {

namespace {
constexpr engine::Vec4 kLit{1.f, 0.78f, 0.18f, 1.f};
constexpr engine::Vec4 kDim{1.f, 1.f, 1.f, 0.22f};
}  // namespace

void StartRecords::OnStart() {
    if (_bestKey.empty())
        if (const GameManager* gm = GameManager::Instance) _bestKey = SavedRecords::BestKey(gm->currentLevel);
    Refresh();
}

void StartRecords::Refresh() {
    const auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    const int best =
        _dailyDate ? SavedRecords::ReadDailyBest(store, _dailyDate) : SavedRecords::ReadBest(store, _bestKey);
    // A negative best means none is stored and earns no stars; 0 is a real result and reads "BEST
    // 0".
    _lit = best >= 0 ? SavedRecords::StarsFor(best, _starCoins) : 0;
    for (size_t i = 0; i < _stars.size(); ++i) {
        engine::Image* star = _stars[i].Get();
        if (!star) continue;
        // Slots without a threshold are hidden; the rest stay visible, dim until earned.
        star->Object().SetActive(i < _starCoins.size());
        star->color = static_cast<int>(i) < _lit ? kLit : kDim;
    }
    if (_bestText) _bestText->SetText(best >= 0 ? "BEST " + std::to_string(best) : "NO BEST YET");
}

}  // namespace game
