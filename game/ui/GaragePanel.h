#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class StartDialog;

/// The garage, opened from the start screen: the player browses the car's designs and
/// paints on the car itself (a preview in place of its model), buys a look with the banked
/// coins or drives one already owned. Leaving writes the start screen's coin label again,
/// and reloads the level when the car driven has changed, so the race starts in it.
class GaragePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> _panel;
    /// The start screen's panel, hidden while the garage shows, and its dialog (coin label).
    engine::Ref<engine::GameObject> _startPanel;
    engine::Ref<StartDialog> _startDialog;
    engine::Ref<engine::Button> _openBtn;
    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::Button> _prevBtn;
    engine::Ref<engine::Button> _nextBtn;
    engine::Ref<engine::Button> _upBtn;    ///< the next paint (a key only)
    engine::Ref<engine::Button> _downBtn;  ///< the paint before
    std::vector<engine::Ref<engine::Button>> _paintBtns;
    /// The ring around the chosen paint, one per paint button.
    std::vector<engine::Ref<engine::GameObject>> _paintRings;
    engine::Ref<engine::Button> _actionBtn;
    engine::Ref<engine::Image> _actionImage;
    engine::Ref<engine::Text> _actionText;
    engine::Ref<engine::Text> _coinsText;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _statusText;
    /// Per item (Garage::ITEMS): its price, its preview model.
    std::vector<int> _prices;
    std::vector<engine::Template> _looks;
    std::vector<std::string> _designNames;
    /// Where the player's model hangs, and the model itself (hidden behind the preview).
    engine::Ref<engine::GameObject> _modelSlot;
    engine::Ref<engine::GameObject> _playerModel;
    engine::Vec4 _buyColour{0.22f, 0.78f, 0.36f, 1.f};
    engine::Vec4 _driveColour{0.16f, 0.62f, 0.96f, 1.f};
    engine::Vec4 _lockedColour{0.4f, 0.42f, 0.48f, 1.f};

    void OnStart() override;

    void Open();
    void Close();
    void NextDesign() { Browse(_design + 1, _paint); }
    void PreviousDesign() { Browse(_design - 1, _paint); }
    void NextPaint() { Browse(_design, _paint + 1); }
    void PreviousPaint() { Browse(_design, _paint - 1); }
    void ChoosePaint(int paint) { Browse(_design, paint); }
    /// Buys the look shown, or drives it when it is owned.
    void Act();

    bool IsOpen() const { return _open; }
    int BrowsedItem() const;

private:
    void Browse(int design, int paint);
    void Refresh();
    void ShowPreview(int item);
    int _design = 0;
    int _paint = 0;
    int _equippedAtOpen = 0;
    bool _open = false;
    engine::Ref<engine::GameObject> _preview;
};

}  // namespace game
