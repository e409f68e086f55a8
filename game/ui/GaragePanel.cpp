/*
 * Runs the garage as browsing followed by a commit. Browsing moves the design and paint indices
 * and rebuilds the preview and labels from them, without touching the settings store; Act is the
 * step that buys or selects, after which Refresh reads the result back. Open remembers which item
 * was driven, and Close compares that with the store to decide whether the level has to be loaded
 * again.
 */
#include "game/ui/GaragePanel.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/core/Garage.h"
#include "game/ui/StartDialog.h"

namespace game {

namespace {
void PlayClick() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClick();
}
// The % operator keeps the sign of its left side, so one step below zero needs the added count:
// Wrap(-1, 4) is (-1 + 4) % 4 = 3, and Wrap(4, 4) is 0. The count must not be zero.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}
}  // namespace

void GaragePanel::OnStart() {
    const engine::Ref<GaragePanel> self(this);
    // Skips buttons that are not set. The listener holds a Ref and tests it on the click, so it
    // does nothing once the panel can no longer be reached.
    auto bind = [&](const engine::Ref<engine::Button>& button, auto action) {
        if (!button) return;
        button->AddListener([self, action] {
            if (self) action(*self.Get());
        });
    };
    bind(_openBtn, [](GaragePanel& g) { g.Open(); });
    bind(_closeBtn, [](GaragePanel& g) { g.Close(); });
    bind(_prevBtn, [](GaragePanel& g) {
        g.PreviousDesign();
        PlayClick();
    });
    bind(_nextBtn, [](GaragePanel& g) {
        g.NextDesign();
        PlayClick();
    });
    bind(_upBtn, [](GaragePanel& g) {
        g.NextPaint();
        PlayClick();
    });
    bind(_downBtn, [](GaragePanel& g) {
        g.PreviousPaint();
        PlayClick();
    });
    for (size_t i = 0; i < _paintBtns.size(); ++i) {
        // Copied into the listener by value, since the click comes long after the loop has ended.
        const int paint = static_cast<int>(i);
        bind(_paintBtns[i], [paint](GaragePanel& g) {
            g.ChoosePaint(paint);
            PlayClick();
        });
    }
    // Act plays its own click, as Open and Close do, so none is added here.
    bind(_actionBtn, [](GaragePanel& g) { g.Act(); });
}

int GaragePanel::BrowsedItem() const {
    return Garage::ItemOf(_design, _paint);
}

void GaragePanel::Open() {
    // A second Open would overwrite _equippedAtOpen, and a car changed since the first one would
    // then go unnoticed by Close.
    if (_open) return;
    _open = true;
    const auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    // The item the car in the scene was built with; browsing restarts from it on each opening.
    _equippedAtOpen = Garage::CurrentItem(store);
    _design = Garage::DesignOf(_equippedAtOpen);
    _paint = Garage::PaintOf(_equippedAtOpen);
    if (_startPanel) _startPanel->SetActive(false);
    if (_panel) _panel->SetActive(true);
    ShowPreview(_equippedAtOpen);
    Refresh();
    PlayClick();
}

void GaragePanel::Close() {
    if (!_open) return;
    _open = false;
    // The preview is destroyed and its handle cleared before the player's own model comes back in
    // its place.
    if (_preview) GetEngine().Destroy(*_preview);
    _preview = {};
    if (_playerModel) _playerModel->SetActive(true);
    if (_panel) _panel->SetActive(false);
    if (_startPanel) _startPanel->SetActive(true);
    const GameManager* gm = GameManager::Instance;
    // A purchase may have lowered the total, and the start screen writes its label just once, on
    // start.
    if (gm && _startDialog && _startDialog->_totalCoins)
        _startDialog->_totalCoins->SetText(std::to_string(gm->totalMoney));
    PlayClick();
    // The car is built with the scene: a new look needs the level built again. Like the
    // lose dialog's restart it keeps GameManager as it is.
    const auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    // The comparison is with the state at opening, so changing cars and going back to the first
    // one before closing causes no reload.
    if (Garage::CurrentItem(store) != _equippedAtOpen) {
        engine::SceneManager& scenes = GetEngine().Scenes();
        scenes.Load(scenes.ActiveSceneName());
    }
}

void GaragePanel::Browse(int design, int paint) {
    // Callers pass indices one step out of range on purpose. Each index wraps on its own: going
    // past the last paint returns to paint 0 of the same design.
    _design = Wrap(design, Garage::DESIGNS);
    _paint = Wrap(paint, Garage::PAINTS);
    ShowPreview(BrowsedItem());
    Refresh();
}

void GaragePanel::Act() {
    auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    GameManager* gm = GameManager::Instance;
    if (!store || !gm) return;
    const int item = BrowsedItem();
    // An item beyond the price list costs 0. Refresh works the price out in the same way, so the
    // button shows what Buy is given.
    const int price = item < static_cast<int>(_prices.size()) ? _prices[static_cast<size_t>(item)] : 0;
    // Ownership is tested first, so choosing a look already bought does not go through Buy again.
    if (Garage::Owns(Garage::OwnedMask(store), item))
        Garage::Select(*store, item);
    else
        Garage::Buy(*store, *gm, item, price);
    Refresh();
    PlayClick();
}

void GaragePanel::ShowPreview(int item) {
    // The previous preview goes first, so browsing does not pile models up in the slot.
    if (_preview) GetEngine().Destroy(*_preview);
    _preview = {};
    if (!_modelSlot || item < 0 || item >= static_cast<int>(_looks.size())) return;
    if (_playerModel) _playerModel->SetActive(false);
    engine::GameObject& look = GetEngine().Instantiate(_looks[static_cast<size_t>(item)]);
    look.transform.SetParent(&_modelSlot->transform, false);
    look.transform.SetLocalPosition({0, 0, 0});
    _preview = &look;
}

// Recomputes the labels and the button from the store, the money and the browsed indices, keeping
// no state of its own; call it after a change to one of these.
void GaragePanel::Refresh() {
    const auto* store = GetEngine().FindSystem<engine::SettingsStore>();
    const GameManager* gm = GameManager::Instance;
    const int money = gm ? gm->totalMoney : 0;
    const int item = BrowsedItem();
    const int price = item < static_cast<int>(_prices.size()) ? _prices[static_cast<size_t>(item)] : 0;
    const bool owned = Garage::Owns(Garage::OwnedMask(store), item);
    const bool driven = Garage::CurrentItem(store) == item;
    if (_coinsText) _coinsText->SetText(std::to_string(money));
    if (_nameText && _design < static_cast<int>(_designNames.size()))
        _nameText->SetText(_designNames[static_cast<size_t>(_design)]);
    for (size_t i = 0; i < _paintRings.size(); ++i)
        if (_paintRings[i]) _paintRings[i]->SetActive(static_cast<int>(i) == _paint);
    std::string action, status;
    engine::Vec4 colour = _driveColour;
    bool enabled = true;
    // The order matters: the driven car must be caught before the owned case, or its button would
    // offer to drive it again. With 250 coins and a price of 400 the last case gives "NEED 400"
    // and "150 more coins"; with exactly 400 the look can be bought.
    if (driven) {
        action = "DRIVING";
        status = "Your car";
        enabled = false;
    } else if (owned) {
        action = "DRIVE IT";
        status = "Owned";
    } else if (money >= price) {
        action = "BUY " + std::to_string(price);
        status = "For sale";
        colour = _buyColour;
    } else {
        action = "NEED " + std::to_string(price);
        status = std::to_string(price - money) + " more coins";
        colour = _lockedColour;
        enabled = false;
    }
    if (_actionText) _actionText->SetText(action);
    if (_statusText) _statusText->SetText(status);
    // A disabled button takes the locked colour whatever the case chose, which is how "DRIVING"
    // turns grey without setting a colour.
    if (_actionImage) _actionImage->color = enabled ? colour : _lockedColour;
    if (_actionBtn) _actionBtn->interactable = enabled;
}

}  // namespace game
