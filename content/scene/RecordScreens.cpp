/*
 * Adds the race records to level screens that are already built. Build first checks that the HUD,
 * the start panel and the finish card exist, then creates a holder object with the RaceTally and
 * extends the finish card and the start panel in turn. The tally has to come first, because the
 * finish component is added to the tally's object and points back to it. Both halves get the same
 * star coins and daily date, so they work from the same settings.
 */
#include "content/scene/RecordScreens.h"

#include "content/scene/GameIcons.h"
#include "content/scene/Palette.h"
#include "content/scene/ScreenKit.h"
#include "content/scene/Screens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/SavedRecords.h"
#include "game/ui/FinishRecords.h"
#include "game/ui/RaceTally.h"
#include "game/ui/StartRecords.h"

namespace content {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::Vec4;
namespace K = ScreenKit;

namespace {

// The row offsets subtract 1 to centre the stars and the raised star is index 1, so both hold for
// three slots; another count needs new offsets.
constexpr int kSlots = 3;
constexpr float kStarGap = 96.f;

// Looks through the direct children and returns the first match, or null when there is none.
GameObject* ChildNamed(GameObject& parent, const char* name) {
    for (GameObject* c : parent.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

void BuildFinish(engine::Engine& e, GameObject& card, game::RaceTally& tally,
                 const std::vector<int>& starCoins, int dailyDate) {
    // Beside the tally, not on the card: the card is hidden until the finish, and a hidden
    // object's components start only when it first shows.
    auto& records = tally.Object().AddComponent<game::FinishRecords>();
    records._tally = &tally;
    records._starCoins = starCoins;
    records._dailyDate = dailyDate;
    // A date of 0 leaves the component's own default key in place.
    if (dailyDate) records._bestKey = game::SavedRecords::DAILY_BEST;
    // Taller, with the stars under the title, the coins, the breakdown and the best.
    K::RectOf(card).sizeDelta.y = 720.f;
    // Moves the coins from 150 to 250 below the card's top, since the stars now take 110 to 200. A
    // card without this child is left as it is.
    if (GameObject* won = ChildNamed(card, "Won")) K::RectOf(*won).Place({0.5f, 0}, {300, 90}, {0, 250});

    GameObject& row = K::Placed(e, card, "Stars", {0.5f, 0}, {kStarGap * kSlots, 90}, {0, 110});
    for (int i = 0; i < kSlots; ++i) {
        // Gives x offsets of -96, 0 and 96; with stars 84 wide, 12 units stay free between
        // neighbours.
        const Vec2 at{(static_cast<float>(i) - 1.f) * kStarGap,
                      i == 1 ? -8.f : 6.f};  // the middle one stands higher
        GameObject& slot = K::Placed(e, row, "Slot", {0.5f, 0.5f}, {84, 84}, at);
        K::AddImage(slot, Sprite::FromIcon(GameIcon::Star), Vec4(1, 1, 1, 0.18f));
        // The bright star is a child of the faint one, so hiding it still leaves the empty slot in
        // view.
        GameObject& star = K::Placed(e, slot, "Star", {0.5f, 0.5f}, {84, 84});
        K::AddImage(star, Sprite::FromIcon(GameIcon::Star), Palette::ACCENT);
        star.SetActive(false);
        // Slot and star are pushed together, so the same index in both lists means the same place
        // in the row.
        records._slots.emplace_back(&slot);
        records._stars.emplace_back(&star);
    }
    GameObject& best = K::Placed(e, card, "NewBest", {0.5f, 0}, {300, 44}, {0, 202});
    K::AddImage(best, Sprite::Solid(), Palette::BUTTON_WARN, 22);
    K::AddText(K::Filled(e, best, "Label"), "NEW BEST", 30);
    best.SetTag(RecordScreens::NEW_BEST_TAG);
    best.SetActive(false);
    records._newBest = &best;

    auto& breakdown = K::AddText(K::Placed(e, card, "Breakdown", {0.5f, 0}, {360, 150}, {0, 352}), "", 28);
    breakdown.lineSpacing = 1.2f;
    records._breakdown = &breakdown;
    records._bestText =
        &K::AddText(K::Placed(e, card, "Best", {0.5f, 0}, {360, 40}, {0, 516}), "", 28, Vec4(1, 1, 1, 0.75f));
}

void BuildStart(engine::Engine& e, GameObject& panel, const std::vector<int>& starCoins, int dailyDate) {
    auto& records = panel.AddComponent<game::StartRecords>();
    records._starCoins = starCoins;
    records._dailyDate = dailyDate;
    if (dailyDate) records._bestKey = game::SavedRecords::DAILY_BEST;
    // One line under the coins: the stars of the best, then the best itself.
    GameObject& row = K::Placed(e, panel, "BestStars", {0.5f, 0.2f}, {44.f * kSlots, 44}, {-78, 150});
    for (int i = 0; i < kSlots; ++i) {
        // The row is 132 wide around -78, so it ends at -12, just before the text box that starts
        // at -6.
        GameObject& star =
            K::Placed(e, row, "Star", {0.5f, 0.5f}, {40, 40}, {(static_cast<float>(i) - 1.f) * 44.f, 0});
        records._stars.emplace_back(
            &K::AddImage(star, Sprite::FromIcon(GameIcon::Star), Vec4(1, 1, 1, 0.22f)));
    }
    records._bestText = &K::AddText(K::Placed(e, panel, "Best", {0.5f, 0.2f}, {180, 40}, {84, 150}), "", 28,
                                    Vec4(1, 1, 1, 0.85f));
}

}  // namespace

void RecordScreens::Build(engine::Engine& e, const LevelScreens& screens, const std::vector<int>& starCoins,
                          int dailyDate) {
    // Checked before anything is created, so a level lacking one of these screens gets no records
    // at all rather than half of them.
    if (!screens.hud || !screens.startPanel || !screens.finishCard) return;
    // On an object of its own: the finish hides the HUD, and the start screen hides itself.
    GameObject& holder = e.CreateObject("RaceRecords");
    holder.SetTag(RECORDS_TAG);
    auto& tally = holder.AddComponent<game::RaceTally>();
    BuildFinish(e, *screens.finishCard, tally, starCoins, dailyDate);
    BuildStart(e, *screens.startPanel, starCoins, dailyDate);
}

}  // namespace content
