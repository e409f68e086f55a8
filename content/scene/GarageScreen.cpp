/*
 * Builds the garage in code: a canvas with two cards, the start panel's button for it, and the
 * price of each item. Build puts a GaragePanel on the canvas root and fills its fields with the
 * widgets, prices, looks and names made here; no press handlers are attached, so reacting to the
 * buttons is left to that component. It reads the start panel and the player's car, so both must
 * be complete first, which is why LevelSceneSteps calls it after building them.
 */
#include "content/scene/GarageScreen.h"

#include <string>

#include "content/scene/CarFactory.h"
#include "content/scene/CarModels.h"
#include "content/scene/GameIcons.h"
#include "content/scene/Palette.h"
#include "content/scene/ScreenKit.h"
#include "content/scene/Screens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Garage.h"
#include "game/ui/GaragePanel.h"
#include "game/ui/StartDialog.h"

namespace content {

using engine::GameObject;
using engine::InputKey;
using engine::Sprite;
using engine::Vec2;
using engine::Vec4;
using game::Garage;
namespace K = ScreenKit;

namespace {

// Looks at direct children only and returns the first match, or null when none has the name, so
// callers test the result before using it.
GameObject* ChildNamed(GameObject& parent, const char* name) {
    for (GameObject* c : parent.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

/// A button with no picture, for a key alone.
engine::Button& KeyButton(engine::Engine& e, GameObject& parent, const char* name, InputKey key) {
    // The button needs an object to live on, so it gets a one-unit rectangle without an image.
    GameObject& o = K::Placed(e, parent, name, {0, 0}, {1, 1});
    auto& b = o.AddComponent<engine::Button>();
    b.key = key;
    return b;
}

/// The top card stands below the HUD's level badge and progress bar, and right of the
/// settings button, which stays above every screen.
void BuildTopCard(engine::Engine& e, GameObject& panel, game::GaragePanel& garage) {
    GameObject& card = K::Placed(e, panel, "Top", {0.5f, 0}, {430, 430}, {25, 100});
    K::AddImage(card, Sprite::Solid(), Palette::PANEL, 28);
    K::AddText(K::Placed(e, card, "Title", {0.5f, 0}, {440, 70}, {0, 20}), "GARAGE", 50, Palette::ACCENT);

    GameObject& coins = K::Placed(e, card, "Coins", {0.5f, 0}, {220, 56}, {0, 98});
    K::AddImage(coins, Sprite::Solid(), Vec4(0, 0, 0, 0.45f), 28);
    K::AddImage(K::Placed(e, coins, "Coin", {0, 0.5f}, {42, 42}, {8, 0}), Sprite::FromIcon(GameIcon::Coin),
                Vec4(1));
    GameObject& total = K::Node(e, coins, "Total");
    K::RectOf(total).Stretch({0, 0}, {1, 1}, Vec4(58, 0, 14, 0));
    garage._coinsText = &K::AddText(total, "0", 34, Palette::ACCENT);

    garage._prevBtn =
        &K::AddButton(e, card, "Previous", {0, 0}, {80, 80}, {20, 172}, Palette::BUTTON, GameIcon::ArrowLeft);
    garage._prevBtn->key = InputKey::Left;
    garage._nextBtn =
        &K::AddButton(e, card, "Next", {1, 0}, {80, 80}, {-20, 172}, Palette::BUTTON, GameIcon::ArrowRight);
    garage._nextBtn->key = InputKey::Right;
    garage._nameText = &K::AddText(K::Placed(e, card, "Design", {0.5f, 0}, {260, 80}, {0, 172}), "COUPE", 44);

    // The row is laid out for five paints: slots stand 76 apart and p - 2 centres them, so paint 0
    // sits at -152, paint 2 at 0 and paint 4 at 152. Another paint count needs both the 5 and the
    // 2 changed.
    GameObject& paints = K::Placed(e, card, "Paints", {0.5f, 0}, {5 * 76.f, 70}, {0, 272});
    for (int p = 0; p < Garage::PAINTS; ++p) {
        GameObject& slot = K::Placed(e, paints, "Paint", {0.5f, 0.5f}, {70, 70}, {(p - 2) * 76.f, 0});
        // A 70-unit square with a corner radius of 35 is a disc, and the 54-unit swatch over it
        // leaves an 8-unit rim showing as the ring.
        GameObject& ring = K::Filled(e, slot, "Ring");
        K::AddImage(ring, Sprite::Solid(), Palette::BUTTON, 35);
        GameObject& swatch = K::Placed(e, slot, "Swatch", {0.5f, 0.5f}, {54, 54});
        K::AddImage(swatch, Sprite::Solid(), CarModels::PaintColour(p), 27);
        // Button and ring are appended together, so the same index means the same paint in both
        // lists.
        garage._paintBtns.emplace_back(&swatch.AddComponent<engine::Button>());
        garage._paintRings.emplace_back(&ring);
    }
    garage._upBtn = &KeyButton(e, card, "NextPaint", InputKey::Up);
    garage._downBtn = &KeyButton(e, card, "PreviousPaint", InputKey::Down);
    garage._statusText = &K::AddText(K::Placed(e, card, "Status", {0.5f, 0}, {420, 44}, {0, 362}), "", 30,
                                     Vec4(1, 1, 1, 0.85f));
}

void BuildBottomCard(engine::Engine& e, GameObject& panel, game::GaragePanel& garage) {
    GameObject& card = K::Placed(e, panel, "Bottom", {0.5f, 1}, {480, 200}, {0, -20});
    K::AddImage(card, Sprite::Solid(), Palette::PANEL, 28);
    engine::Button& act = K::AddButton(e, card, "Action", {0.5f, 0}, {340, 90}, {0, 18}, Palette::BUTTON_GO,
                                       GameIcon::Coin, "BUY");
    act.key = InputKey::Confirm;
    garage._actionBtn = &act;
    garage._actionImage = act.Object().GetComponent<engine::Image>();
    // The caption is found by its object's name; if no child is called "Label", _actionText simply
    // stays unset.
    if (GameObject* label = ChildNamed(act.Object(), "Label"))
        garage._actionText = label->GetComponent<engine::Text>();
    engine::Button& back = K::AddButton(e, card, "Back", {0.5f, 1}, {240, 70}, {0, -16}, Palette::BUTTON,
                                        GameIcon::Close, "BACK");
    // The same key as the start panel's garage button, so one key serves for both entering and
    // leaving.
    back.key = InputKey::Garage;
    garage._closeBtn = &back;
}

}  // namespace

// Adds a paint surcharge to the design's base price. Design 2 in paint 3 costs 1300 + 3 * 150 =
// 1750, while design 0 costs a flat 600 in any paint other than the default item's.
int GarageScreen::Price(int item) {
    // The coupe's other paints first, then each design dearer than the one before, and
    // every paint but the first a little more.
    static constexpr int kDesignPrice[Garage::DESIGNS] = {600, 900, 1300, 1800, 2600, 3600};
    // Must come before the table lookup, which would otherwise charge 600 for the look the player
    // starts with.
    if (item == Garage::DEFAULT_ITEM) return 0;
    const int design = Garage::DesignOf(item), paint = Garage::PaintOf(item);
    return kDesignPrice[design] + (paint > 0 && design > 0 ? 150 * paint : 0);
}

void GarageScreen::Build(engine::Engine& e, const LevelScreens& screens, GameObject& player) {
    // Without a start panel there is nowhere to put the way in, so no part of the garage is built.
    if (!screens.startPanel) return;
    GameObject& root = K::CanvasRoot(e, "GarageScreen", 22);
    root.SetTag(GARAGE_SCREEN_TAG);
    auto& garage = root.AddComponent<game::GaragePanel>();
    garage._startPanel = screens.startPanel;
    // The StartDialog is looked for on the start panel's parent; with no parent the field is left
    // as it was.
    if (engine::Transform* parent = screens.startPanel->transform.Parent())
        garage._startDialog = parent->Object().GetComponent<game::StartDialog>();
    // Prices and looks are appended in item order, so an item's number indexes both lists.
    for (int item = 0; item < Garage::ITEMS; ++item) {
        garage._prices.push_back(Price(item));
        garage._looks.push_back(CarModels::PlayerLook(item));
    }
    for (int d = 0; d < Garage::DESIGNS; ++d) {
        std::string name = CarModels::DesignName(d);
        // std::toupper is undefined for negative values, which a plain char may hold, hence the
        // cast to unsigned char first.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        garage._designNames.push_back(name);
    }
    // Follows the car's hierarchy from body to model slot. The slot's first child is taken as the
    // model now on the car; if a level is missing, the fields that depend on it stay unset.
    if (GameObject* body = ChildNamed(player, CarFactory::BODY))
        if (GameObject* slot = ChildNamed(*body, CarFactory::MODEL_SLOT)) {
            garage._modelSlot = slot;
            if (!slot->Children().empty()) garage._playerModel = slot->Children().front();
        }

    // The start screen's way in, just above the start button: beside the daily track's,
    // or alone in the middle where there is none (on the daily track itself).
    const float x = ChildNamed(*screens.startPanel, "Daily") ? -124.f : 0.f;
    // The x offset depends on a child named "Daily", so the daily button has to be on the start
    // panel before this runs, or the two would not be set side by side.
    engine::Button& open = K::AddButton(e, *screens.startPanel, "Garage", {0.5f, 1}, {236, 76}, {x, -232},
                                        Palette::BUTTON, GameIcon::Car, "GARAGE");
    open.key = InputKey::Garage;
    open.Object().SetTag(GARAGE_BUTTON_TAG);
    garage._openBtn = &open;

    GameObject& panel = K::Filled(e, root, "GaragePanel");
    // Light, so the car shows between the two cards; it still keeps presses off the zones.
    K::Backdrop(e, panel, 0.15f);
    BuildTopCard(e, panel, garage);
    BuildBottomCard(e, panel, garage);
    panel.SetTag(GARAGE_PANEL_TAG);
    garage._panel = &panel;
    // Hidden only once it is filled. The GaragePanel component sits on the root, not on this
    // object, so hiding the panel does not deactivate the component's own object.
    panel.SetActive(false);
}

}  // namespace content
