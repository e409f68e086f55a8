#include "content/scene/Screens.h"

#include <string>

#include "content/scene/AutoHide.h"
#include "content/scene/Palette.h"
#include "content/scene/PauseScreen.h"
#include "content/scene/ScreenKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiRect.h"
#include "game/core/Constants.h"
#include "game/grappling/ClickListener.h"
#include "game/ui/BonusPoints.h"
#include "game/ui/CongratsCanvas.h"
#include "game/ui/DailyFinish.h"
#include "game/ui/FinishDialog.h"
#include "game/ui/LoseDialog.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartDialog.h"

namespace content {

using engine::GameObject;
using engine::Icon;
using engine::Sprite;
using engine::Vec2;
using engine::Vec4;
using K = ScreenKit;

namespace {

/// The cards of the level's dialogs.
constexpr Vec2 kDialogCard{440, 420};

engine::AnimationClipPtr Slide(const char* name, float from, float to) {
    auto c = std::make_shared<engine::AnimationClip>(name, 0.25f);
    using K = engine::AnimationClip::Key;
    c->Move("SettingsButtons", {K{0.f, {from, 0, 0}}, K{0.25f, {to, 0, 0}}}, engine::AnimationClip::Ease::Smooth);
    return c;
}

void BuildZones(engine::Engine& e, LevelScreens& out) {
    GameObject& root = K::CanvasRoot(e, "TouchZones", 0);
    // The halves are the halves of the whole screen: thumbs rest at its very edges.
    root.GetComponent<engine::Canvas>()->fitSafeArea = false;
    auto zone = [&](const char* name, Vec2 from, Vec2 to, engine::InputKey key) {
        GameObject& z = K::Node(e, root, name);
        K::RectOf(z).Stretch(from, to);
        z.AddComponent<engine::TouchZone>().key = key;
        return &z.AddComponent<game::ClickListener>();
    };
    out.leftZone = zone("LeftZone", {0, 0}, {0.5f, 1}, engine::InputKey::Left);
    out.rightZone = zone("RightZone", {0.5f, 0}, {1, 1}, engine::InputKey::Right);
}

GameObject& BuildHud(engine::Engine& e, float popupHideTime, LevelScreens& out) {
    GameObject& hud = K::CanvasRoot(e, "HUD", 10);
    auto& panel = hud.AddComponent<game::SettingsPanel>();

    GameObject& bar = K::Placed(e, hud, "ProgressBar", {0.5f, 0}, {290, 26}, {24, 40});
    bar.SetTag(game::Constants::Tags::PROGRESS_BAR);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.cornerRadius = 13;
    slider.padding = 4;
    slider.fillColor = Palette::ACCENT;
    slider.backgroundColor = Vec4(0, 0, 0, 0.45f);
    panel._progressSlider = &bar;
    GameObject& flag = K::Placed(e, bar, "Flag", {1, 0.5f}, {34, 34}, {30, 0});
    K::AddImage(flag, Sprite::FromIcon(Icon::Flag), Palette::TEXT);
    GameObject& level = K::Placed(e, hud, "LevelCounter", {0.5f, 0}, {56, 56}, {-150, 25});
    K::AddImage(level, Sprite::FromIcon(Icon::Circle), Palette::BUTTON);
    panel._progressBarlevelCounter = &K::AddText(K::Filled(e, level, "Number"), "1", 30);

    GameObject& coins = K::Placed(e, hud, "DriftPoints", {1, 0}, {150, 52}, {-14, 96});
    K::AddImage(coins, Sprite::Solid(), Vec4(0, 0, 0, 0.4f), 26);
    K::AddImage(K::Placed(e, coins, "Coin", {0, 0.5f}, {40, 40}, {8, 0}), Sprite::FromIcon(Icon::Coin),
                Vec4(1));
    GameObject& count = K::Node(e, coins, "Count");
    K::RectOf(count).Stretch({0, 0}, {1, 1}, Vec4(52, 0, 12, 0));
    panel._driftPoints = &K::AddText(count, "0", 32, Palette::ACCENT);
    panel._driftPoints->alignment = engine::TextAlign::Right;
    panel._driftPointsPanel = &coins;

    engine::Button& gear =
        K::AddButton(e, hud, "Settings", {0, 0}, {60, 60}, {14, 90}, Vec4(0, 0, 0, 0.4f), Icon::Gear);
    gear.Object().SetTag(Screens::SETTINGS_BUTTON_TAG);
    panel._settings = &gear;
    GameObject& group = K::Node(e, hud, "SettingsButtons");
    K::RectOf(group).Stretch();
    group.transform.SetLocalPosition({-120, 0, 0});  // hidden off the left edge until shown
    panel._restartBtn =
        &K::AddButton(e, group, "Restart", {0, 0}, {60, 60}, {14, 166}, Palette::BUTTON, Icon::Restart);
    panel._vibroBtn =
        &K::AddButton(e, group, "Vibration", {0, 0}, {60, 60}, {14, 236}, Palette::BUTTON, Icon::VibrationOn);
    panel._soundBtn =
        &K::AddButton(e, group, "Sound", {0, 0}, {60, 60}, {14, 306}, Palette::BUTTON, Icon::SpeakerOn);
    panel._soundOn = Sprite::FromIcon(Icon::SpeakerOn);
    panel._soundOff = Sprite::FromIcon(Icon::SpeakerOff);
    panel._vibroOn = Sprite::FromIcon(Icon::VibrationOn);
    panel._vibroOff = Sprite::FromIcon(Icon::VibrationOff);
    auto& animator = hud.AddComponent<engine::Animator>();
    animator.WhileBool(game::Constants::Animations::SETTINGS_SHOW, Slide("SettingsShow", -120, 0),
                       Slide("SettingsHide", 0, -120));
    panel._animator = &animator;

    GameObject& popup = K::Placed(e, hud, "DriftPopup", {0.5f, 0}, {320, 90}, {0, 160});
    auto& bonus = hud.AddComponent<game::BonusPoints>();
    bonus._bonusText = &K::AddText(popup, "+0", 64, Palette::ACCENT);
    bonus._disableTime = popupHideTime;
    popup.SetActive(false);

    GameObject& good = K::Placed(e, hud, "GoodDrift", {0.5f, 0}, {420, 70}, {0, 250});
    out.goodDriftText = &K::AddText(good, "GOOD DRIFT!", 46, Vec4(0.45f, 1.f, 0.55f, 1));
    good.AddComponent<AutoHide>().seconds = 1.1f;
    good.SetActive(false);
    return hud;
}

GameObject& BuildStart(engine::Engine& e) {
    GameObject& root = K::CanvasRoot(e, "StartScreen", 20);
    auto& start = root.AddComponent<game::StartDialog>();
    GameObject& panel = K::Filled(e, root, "StartPanel");
    K::Backdrop(e, panel, 0.35f);
    panel.SetTag(Screens::START_PANEL_TAG);
    start._startDialog = &panel;
    start._levelText =
        &K::AddText(K::Placed(e, panel, "Level", {0.5f, 0.3f}, {460, 110}), "LEVEL 1", 84, Palette::TEXT);
    GameObject& coins = K::Placed(e, panel, "Coins", {0.5f, 0.3f}, {260, 64}, {0, 100});
    K::AddImage(coins, Sprite::Solid(), Vec4(0, 0, 0, 0.45f), 32);
    K::AddImage(K::Placed(e, coins, "Coin", {0, 0.5f}, {48, 48}, {10, 0}), Sprite::FromIcon(Icon::Coin),
                Vec4(1));
    GameObject& total = K::Node(e, coins, "Total");
    K::RectOf(total).Stretch({0, 0}, {1, 1}, Vec4(64, 0, 16, 0));
    start._totalCoins = &K::AddText(total, "100", 38, Palette::ACCENT);
    start._startBtn = &K::AddButton(e, panel, "StartButton", {0.5f, 0.62f}, {300, 96}, {}, Palette::BUTTON_GO,
                                    Icon::Play, "START");
    start._startBtn->key = engine::InputKey::Confirm;
    auto& help =
        K::AddText(K::Placed(e, panel, "Help", {0.5f, 0.82f}, {480, 120}),
                   "Hold the LEFT or RIGHT half\nto hook the post and drift.\nLet go to drive on.", 28);
    help.lineSpacing = 1.15f;
    return panel;
}

/// The finish dialog's component (the daily track's keeps the level cycle as it is).
template <class Finish>
GameObject& BuildEndScreens(engine::Engine& e, GameObject& hud) {
    GameObject& finishRoot = K::CanvasRoot(e, "FinishScreen", 30);
    auto& finish = finishRoot.AddComponent<Finish>();
    GameObject& finishPanel =
        K::Dialog(e, finishRoot, "FinishPanel", "FINISHED!", Palette::ACCENT, kDialogCard);
    GameObject& card = *finishPanel.Children().back();
    GameObject& won = K::Placed(e, card, "Won", {0.5f, 0}, {300, 90}, {0, 150});
    K::AddImage(K::Placed(e, won, "Coin", {0, 0.5f}, {70, 70}, {10, 0}), Sprite::FromIcon(Icon::Coin),
                Vec4(1));
    GameObject& wonText = K::Node(e, won, "Amount");
    K::RectOf(wonText).Stretch({0, 0}, {1, 1}, Vec4(90, 0, 0, 0));
    finish._wonCoins = &K::AddText(wonText, "+0", 64, Palette::ACCENT);
    finish._continueBtn = &K::AddButton(e, card, "Continue", {0.5f, 1}, {300, 90}, {0, -40},
                                        Palette::BUTTON_GO, Icon::ArrowRight, "NEXT");
    finish._continueBtn->key = engine::InputKey::Confirm;
    finishPanel.SetTag(Screens::FINISH_PANEL_TAG);
    finish._finishDialog = &finishPanel;
    finish._settingsPanel = &hud;
    finishPanel.SetActive(false);

    GameObject& loseRoot = K::CanvasRoot(e, "LoseScreen", 30);
    auto& lose = loseRoot.AddComponent<game::LoseDialog>();
    GameObject& losePanel =
        K::Dialog(e, loseRoot, "LosePanel", "CRASHED!", Palette::BUTTON_WARN, kDialogCard);
    GameObject& loseCard = *losePanel.Children().back();
    K::AddText(K::Placed(e, loseCard, "Tip", {0.5f, 0}, {400, 120}, {0, 140}),
               "Walls are deadly.\nLet go a little sooner!", 30);
    lose._restartBtn = &K::AddButton(e, loseCard, "Retry", {0.5f, 1}, {300, 90}, {0, -40}, Palette::BUTTON,
                                     Icon::Restart, "RETRY");
    lose._restartBtn->key = engine::InputKey::Confirm;
    losePanel.SetTag(Screens::LOSE_PANEL_TAG);
    lose._loseDialog = &losePanel;
    losePanel.SetActive(false);

    GameObject& congratsRoot = K::CanvasRoot(e, "Congrats", 25);
    auto& congrats = congratsRoot.AddComponent<game::CongratsCanvas>();
    GameObject& nice = K::Placed(e, congratsRoot, "Nice", {0.5f, 0.42f}, {460, 110});
    K::AddText(nice, "NICE MOVE!", 72, Vec4(0.45f, 1.f, 0.55f, 1));
    nice.AddComponent<AutoHide>().seconds = 1.5f;
    congrats._congatrsCanvas = &nice;
    nice.SetActive(false);
    return card;
}

}  // namespace

LevelScreens Screens::BuildLevel(engine::Engine& e, float popupHideTime, bool daily) {
    LevelScreens out;
    BuildZones(e, out);
    GameObject& hud = BuildHud(e, popupHideTime, out);
    out.hud = &hud;
    out.startPanel = &BuildStart(e);
    out.finishCard =
        daily ? &BuildEndScreens<game::DailyFinish>(e, hud) : &BuildEndScreens<game::FinishDialog>(e, hud);
    PauseScreen::Build(e, hud, out);
    return out;
}

GameObject& Screens::BuildHint(engine::Engine& e, int hintId, GameObject*& hand) {
    GameObject& root = K::CanvasRoot(e, "HintScreen", 15);
    GameObject& box = K::Placed(e, root, "Box", {0.5f, 0.24f}, {480, 150});
    K::AddImage(box, Sprite::Solid(), Palette::PANEL, 24);
    const char* text = hintId == 1
                           ? "Press the side of the screen\nwhere the car is to fling\nyour hook at it!"
                           : "HOLD the screen to hook\nthe glowing post!";
    K::AddText(K::Node(e, box, "Text"), text, 34).lineSpacing = 1.15f;
    K::RectOf(*box.Children().back()).Stretch({0, 0}, {1, 1}, Vec4(16, 10, 16, 10));
    hand = nullptr;
    if (hintId == 2) {
        hand = &K::Placed(e, root, "Hand", {0.75f, 0.68f}, {130, 130});
        K::AddImage(*hand, Sprite::FromIcon(Icon::Hand), Vec4(1));
        hand->SetActive(false);
    }
    return root;
}

GameObject& Screens::BuildLoading(engine::Engine& e) {
    GameObject& root = K::CanvasRoot(e, "LoadingScreen", 50);
    K::AddImage(K::Filled(e, root, "Background"), Sprite::Solid(), Vec4(0.07f, 0.09f, 0.15f, 1));
    K::AddText(K::Placed(e, root, "Title", {0.5f, 0.38f}, {480, 140}), "TETHER", 110, Palette::ACCENT);
    K::AddText(K::Placed(e, root, "Tagline", {0.5f, 0.38f}, {480, 60}, {0, 90}), "hook  -  swing  -  let go",
               30);
    GameObject& bar = K::Placed(e, root, "Bar", {0.5f, 0.7f}, {360, 26});
    K::AddImage(bar, Sprite::Solid(), Vec4(1, 1, 1, 0.15f), 13);
    GameObject& fill = K::Filled(e, bar, "Fill");
    auto& img = K::AddImage(fill, Sprite::Solid(), Palette::ACCENT, 13);
    img.fillMethod = engine::FillMethod::Horizontal;
    img.fillAmount = 0.f;
    return fill;
}

}  // namespace content
