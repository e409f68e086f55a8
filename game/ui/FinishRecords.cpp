/*
 * Turns a finished attempt into a stored best, labels and stars. When the show-finish event fires,
 * ShowRecords takes the attempt's coins from the tally, compares them with the stored best, saves
 * them if they win, then hands the star count to PopStars. That routine runs on over later frames,
 * so the labels and the record are settled before the first star appears.
 */
#include "game/ui/FinishRecords.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SavedRecords.h"
#include "game/ui/RaceTally.h"

namespace game {

namespace {

/// Grows past full size and settles back: a star that lands.
float Pop(float t) {
    if (t >= 1.f) return 1.f;
    const float overshoot = 1.7f;
    const float u = t - 1.f;
    // At t = 0, u is -1 and the result is 0; at t = 0.5 it is 1 + 0.25 * 0.35 = 1.0875, already
    // past full size; at t = 1 it is 1.
    return 1.f + u * u * ((overshoot + 1.f) * u + overshoot);
}

std::string Breakdown(const RaceTally& tally) {
    const double seconds = tally.RaceSeconds();
    const int whole = static_cast<int>(seconds);
    char time[32];
    // Tenths are cut, not rounded, so they stay a single digit: 83.47 s gives "1:23.4".
    std::snprintf(time, sizeof time, "%d:%02d.%d", whole / 60, whole % 60,
                  static_cast<int>((seconds - whole) * 10.0));
    return "Good drifts  " + std::to_string(tally.goodDrifts) + "\nPoor drifts  " +
           std::to_string(tally.poorDrifts) + "\nCars into walls  " + std::to_string(tally.FlungBots()) +
           "\nTime  " + time;
}

}  // namespace

void FinishRecords::OnStart() {
    // The key is fixed at start because the finish advances currentLevel; read later, it could
    // name the next level.
    if (_bestKey.empty())
        if (const GameManager* gm = GameManager::Instance) _bestKey = SavedRecords::BestKey(gm->currentLevel);
    EventManager::AddShowFinishDialog(engine::Delegate::Bind<&FinishRecords::ShowRecords>(this));
}

void FinishRecords::OnDestroy() {
    EventManager::RemoveShowFinishDialog(engine::Delegate::Bind<&FinishRecords::ShowRecords>(this));
}

void FinishRecords::ShowRecords() {
    const int coins = _tally ? _tally->AttemptCoins() : 0;
    auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    const int best =
        _dailyDate ? SavedRecords::ReadDailyBest(store, _dailyDate) : SavedRecords::ReadBest(store, _bestKey);
    // A tie is not a new best. The old value stays in best, so the label below has to pick between
    // the two.
    _isNewBest = coins > best;
    if (_isNewBest && store) {
        store->SetInt(_bestKey, coins);
        if (_dailyDate) store->SetInt(SavedRecords::DAILY_DATE, _dailyDate);
    }
    _shownStars = SavedRecords::StarsFor(coins, _starCoins);
    if (_newBest) _newBest->SetActive(_isNewBest);
    if (_bestText) _bestText->SetText("BEST " + std::to_string(_isNewBest ? coins : best));
    if (_breakdown && _tally) _breakdown->SetText(Breakdown(*_tally));
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]) _slots[i]->SetActive(i < _starCoins.size());
    // Stars are hidden first; PopStars then reveals just the earned ones.
    for (const auto& star : _stars)
        if (star) star->SetActive(false);
    StartRoutine(PopStars(_shownStars));
}

engine::Routine FinishRecords::PopStars(int count) {
    for (int i = 0; i < count && i < static_cast<int>(_stars.size()); ++i) {
        // The wait comes before the first star too, and an empty slot still uses up its interval.
        co_await engine::Wait(_starInterval);
        engine::GameObject* star = _stars[static_cast<size_t>(i)].Get();
        if (!star) continue;
        star->SetActive(true);
        const double from = GetEngine().GetTime().GameTime();
        for (float t = 0.f; t < 1.f;) {
            t = static_cast<float>((GetEngine().GetTime().GameTime() - from) / _starGrowTime);
            // Pop starts at 0, so the floor of 0.05 keeps the scale above zero. The last pass has
            // t clamped to 1 and leaves the star at exactly full size.
            star->transform.SetLocalScale(engine::Vec3(std::max(0.05f, Pop(std::min(t, 1.f)))));
            co_await engine::NextFrame();
        }
    }
}

}  // namespace game
