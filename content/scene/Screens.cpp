/*
 * Builds the canvases of a level and wires their objects into the game components that drive them.
 * BuildLevel runs the builders in order and gathers in a LevelScreens what later steps need: the
 * two touch zones, the HUD, the start panel, the finish card and the drift text. The hint, the
 * cues and the loading screen are built by separate calls. Dialog components sit on canvas roots
 * that stay active, while the panels they show are children that can be hidden. Several objects
 * are found again by name, tag or child position, so names and creation order are part of the
 * wiring.
 */
#include "content/scene/Screens.h"

#include "content/scene/GameIcons.h"
#include "content/scene/ScreenKit.h"

#include <cmath>
#include <string>

#include "content/scene/AutoHide.h"
#include "content/scene/CardIntro.h"
#include "content/scene/ChaseRig.h"
#include "content/scene/CrashCoach.h"
#include "content/scene/Palette.h"
#include "content/scene/PauseScreen.h"
#include "content/scene/PostPointer.h"
#include "content/scene/SpeedLines.h"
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
#include "game/ui/FinishDialog.h"
#include "game/ui/LoseDialog.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartDialog.h"

namespace content {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::Vec4;
using namespace ScreenKit;

namespace {

/// Draw order of the canvases: the settings column stays above every screen, so its
/// buttons work wherever they show.
constexpr int kZonesOrder = 0, kCueOrder = 12, kHintOrder = 15, kStartOrder = 20, kCongratsOrder = 25,
              kDialogOrder = 30, kHudOrder = 35;
/// The dialogs' card: narrower than the screen by the settings column on the left.
constexpr float kCardWidth = 380.f;
// Moves the card right: at 380 wide it reaches from 160 left of the screen's middle to 220 right
// of it.
constexpr float kCardShift = 30.f;

/// The start screen's how-to: hold anywhere to hook, let go when lined up; the half held
/// only decides which way the hook flies when no post is in reach.
constexpr const char* kHowTo =
    "HOLD the screen to hook the glowing post\nand swing round it. LET GO when the road\nahead points "
    "straight up.\n"
    "Left or right only matters when you fling\nthe hook at a car beside you.";

/// A panel in the middle of the screen with a title. The card leaves the left column free,
/// where the settings buttons slide in over it.
GameObject& Dialog(engine::Engine& e, GameObject& root, const char* name, const char* title,
                   Vec4 titleColor) {
    // The qualified name is needed, because inside this unnamed namespace the plain name finds
    // this five-argument function and hides the one in ScreenKit.
    return ScreenKit::Dialog(e, root, name, title, titleColor, {kCardWidth, 420}, {kCardShift, 0});
}

// Makes a quarter-second clip that moves the settings column along x. The last key sits at the
// clip's full length, so the move ends exactly when the clip does.
engine::AnimationClipPtr Slide(const char* name, float from, float to) {
    auto c = std::make_shared<engine::AnimationClip>(name, 0.25f);
    using K = engine::AnimationClip::Key;
    // This name must match the group created in BuildHud, or the clip has nothing to move.
    c->Move("SettingsButtons", {K{0.f, {from, 0, 0}}, K{0.25f, {to, 0, 0}}},
            engine::AnimationClip::Ease::Smooth);
    return c;
}

// Splits the screen into two touch halves that meet at 0.5 with no gap, and stores their listeners
// for the caller. These zones have the lowest draw order, so the other canvases lie above them.
void BuildZones(engine::Engine& e, LevelScreens& out) {
    GameObject& root = CanvasRoot(e, "TouchZones", kZonesOrder);
    // The halves are the halves of the whole screen: thumbs rest at its very edges.
    root.GetComponent<engine::Canvas>()->fitSafeArea = false;
    // Each zone gets a TouchZone that carries its key and a ClickListener; the listener is what
    // the caller receives.
    auto zone = [&](const char* name, Vec2 from, Vec2 to, engine::InputKey key) {
        GameObject& z = Node(e, root, name);
        RectOf(z).Stretch(from, to);
        z.AddComponent<engine::TouchZone>().key = key;
        return &z.AddComponent<game::ClickListener>();
    };
    out.leftZone = zone("LeftZone", {0, 0}, {0.5f, 1}, engine::InputKey::Left);
    out.rightZone = zone("RightZone", {0.5f, 0}, {1, 1}, engine::InputKey::Right);
}

// Fills in the SettingsPanel's references as the pieces are made. The panel, the animator and the
// bonus popup's component all sit on the HUD object itself, so they don't depend on the parts they
// hide and move.
GameObject& BuildHud(engine::Engine& e, float popupHideTime, LevelScreens& out) {
    GameObject& hud = CanvasRoot(e, "HUD", kHudOrder);
    auto& panel = hud.AddComponent<game::SettingsPanel>();

    GameObject& bar = Placed(e, hud, "ProgressBar", {0.5f, 0}, {290, 26}, {24, 40});
    bar.SetTag(game::Constants::Tags::PROGRESS_BAR);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.cornerRadius = 13;
    slider.padding = 4;
    slider.fillColor = Palette::ACCENT;
    slider.backgroundColor = Vec4(0, 0, 0, 0.45f);
    panel._progressSlider = &bar;
    GameObject& flag = Placed(e, bar, "Flag", {1, 0.5f}, {34, 34}, {30, 0});
    AddImage(flag, Sprite::FromIcon(GameIcon::Flag), Palette::TEXT);
    // The counter's right edge is at -150 + 28 = -122 and the bar's left edge at 24 - 145 = -121,
    // so the two nearly touch. Moving or resizing one means adjusting the other.
    GameObject& level = Placed(e, hud, "LevelCounter", {0.5f, 0}, {56, 56}, {-150, 25});
    AddImage(level, Sprite::FromIcon(GameIcon::Circle), Palette::BUTTON);
    panel._progressBarlevelCounter = &AddText(Filled(e, level, "Number"), "1", 30);

    GameObject& coins = Placed(e, hud, "DriftPoints", {1, 0}, {150, 52}, {-14, 96});
    AddImage(coins, Sprite::Solid(), Vec4(0, 0, 0, 0.4f), 26);
    AddImage(Placed(e, coins, "Coin", {0, 0.5f}, {40, 40}, {8, 0}), Sprite::FromIcon(GameIcon::Coin),
             Vec4(1));
    GameObject& count = Node(e, coins, "Count");
    // The coin ends at 8 + 40 = 48, so a left padding of 52 keeps the number off it.
    RectOf(count).Stretch({0, 0}, {1, 1}, Vec4(52, 0, 12, 0));
    panel._driftPoints = &AddText(count, "0", 32, Palette::ACCENT);
    // Keeps the last digit in place as the number grows toward the coin.
    panel._driftPoints->alignment = engine::TextAlign::Right;
    panel._driftPointsPanel = &coins;

    // A child of the HUD and not of the sliding group, so it stays on screen while the column is
    // hidden.
    engine::Button& gear =
        AddButton(e, hud, "Settings", {0, 0}, {60, 60}, {14, 90}, Vec4(0, 0, 0, 0.4f), GameIcon::Gear);
    gear.Object().SetTag(Screens::SETTINGS_BUTTON_TAG);
    panel._settings = &gear;
    GameObject& group = Node(e, hud, "SettingsButtons");
    RectOf(group).Stretch();
    // The buttons span x 14 to 74, so a shift of -120 puts them at -106 to -46. It equals the
    // first key of the show clip, so the first slide starts without a jump.
    group.transform.SetLocalPosition({-120, 0, 0});  // hidden off the left edge until shown
    panel._restartBtn =
        &AddButton(e, group, "Restart", {0, 0}, {60, 60}, {14, 166}, Palette::BUTTON, GameIcon::Restart);
    panel._vibroBtn = &AddButton(e, group, "Vibration", {0, 0}, {60, 60}, {14, 236}, Palette::BUTTON,
                                 GameIcon::VibrationOn);
    panel._soundBtn =
        &AddButton(e, group, "Sound", {0, 0}, {60, 60}, {14, 306}, Palette::BUTTON, GameIcon::SpeakerOn);
    // Both looks of the two switches. They fit onto the icon because AddButton, given no label,
    // makes the icon the button's image.
    panel._soundOn = Sprite::FromIcon(GameIcon::SpeakerOn);
    panel._soundOff = Sprite::FromIcon(GameIcon::SpeakerOff);
    panel._vibroOn = Sprite::FromIcon(GameIcon::VibrationOn);
    panel._vibroOff = Sprite::FromIcon(GameIcon::VibrationOff);
    auto& animator = hud.AddComponent<engine::Animator>();
    animator.WhileBool(game::Constants::Animations::SETTINGS_SHOW, Slide("SettingsShow", -120, 0),
                       Slide("SettingsHide", 0, -120));
    panel._animator = &animator;

    // The popups stand below the car: the open road above it is where the posts show.
    GameObject& popup = Placed(e, hud, "DriftPopup", {0.5f, 1}, {300, 80}, {0, -135});
    // Placed on the HUD because the popup starts hidden, and a component on a hidden object would
    // not start until the object is shown.
    auto& bonus = hud.AddComponent<game::BonusPoints>();
    bonus._bonusText = &AddText(popup, "+0", 58, Palette::ACCENT);
    bonus._disableTime = popupHideTime;
    popup.SetActive(false);

    // The texts at the foot of the screen are stacked by their distance from the bottom edge: the
    // popup covers 135 to 215, this one 72 to 132, and the "LET GO!" plate of BuildCues 8 to 66. A
    // change of height or offset in one has to leave the others room.
    GameObject& good = Placed(e, hud, "GoodDrift", {0.5f, 1}, {380, 60}, {0, -72});
    out.goodDriftText = &AddText(good, "GOOD DRIFT!", 40, Vec4(0.45f, 1.f, 0.55f, 1));
    good.AddComponent<AutoHide>().seconds = 1.1f;
    good.SetActive(false);
    return hud;
}

// The component goes on the root, so hiding the panel leaves it on an active object. The panel is
// what gets returned, and RecordScreens adds its line of records to it.
GameObject& BuildStart(engine::Engine& e) {
    GameObject& root = CanvasRoot(e, "StartScreen", kStartOrder);
    auto& start = root.AddComponent<game::StartDialog>();
    GameObject& panel = Filled(e, root, "StartPanel");
    Backdrop(e, panel, 0.35f);
    panel.SetTag(Screens::START_PANEL_TAG);
    start._startDialog = &panel;
    // Everything stands above the car or below it: the car is the picture.
    start._levelText =
        &AddText(Placed(e, panel, "Level", {0.5f, 0.2f}, {360, 100}), "LEVEL 1", 80, Palette::TEXT);
    // Shares the anchor height of 0.2 with the level text above and the records line below, so the
    // three keep their distances on any screen height.
    GameObject& coins = Placed(e, panel, "Coins", {0.5f, 0.2f}, {240, 60}, {0, 92});
    AddImage(coins, Sprite::Solid(), Vec4(0, 0, 0, 0.45f), 32);
    AddImage(Placed(e, coins, "Coin", {0, 0.5f}, {48, 48}, {10, 0}), Sprite::FromIcon(GameIcon::Coin),
             Vec4(1));
    GameObject& total = Node(e, coins, "Total");
    RectOf(total).Stretch({0, 0}, {1, 1}, Vec4(64, 0, 16, 0));
    start._totalCoins = &AddText(total, "100", 38, Palette::ACCENT);
    start._startBtn = &AddButton(e, panel, "StartButton", {0.5f, 1}, {300, 96}, {0, -110}, Palette::BUTTON_GO,
                                 GameIcon::Play, "START");
    // The finish and lose dialogs give their main button the same key, so one key moves the player
    // on from all three screens.
    start._startBtn->key = engine::InputKey::Confirm;
    // Below the settings column when it slides in.
    GameObject& helpBox = Placed(e, panel, "Help", {0.5f, 0.475f}, {440, 170});
    AddImage(helpBox, Sprite::Solid(), Vec4(0, 0, 0, 0.45f), 24);
    GameObject& helpText = Node(e, helpBox, "Text");
    RectOf(helpText).Stretch({0, 0}, {1, 1}, Vec4(20, 12, 20, 12));
    AddText(helpText, kHowTo, 25).lineSpacing = 1.15f;
    return panel;
}

/// On the daily track the finish dialog keeps the level cycle as it is.
GameObject& BuildEndScreens(engine::Engine& e, GameObject& hud, const std::vector<CornerInfo>& corners,
                            bool daily) {
    // Three canvases follow the same pattern: the component on the root, and under it a panel or
    // plate that is hidden once it is wired. The lose dialog and the finish dialog share a draw
    // order above the start and congratulation screens and below the HUD.
    GameObject& finishRoot = CanvasRoot(e, "FinishScreen", kDialogOrder);
    auto& finish = finishRoot.AddComponent<game::FinishDialog>();
    finish._keepsTheCycle = daily;
    GameObject& finishPanel = Dialog(e, finishRoot, "FinishPanel", "FINISHED!", Palette::ACCENT);
    // Dialog adds the card last, so this has to be read before anything else is added to the
    // panel.
    GameObject& card = *finishPanel.Children().back();
    // RecordScreens looks this child up by name to move it down. Under another name it would stay
    // at 150 to 240 and overlap the stars at 110 to 200.
    GameObject& won = Placed(e, card, "Won", {0.5f, 0}, {300, 90}, {0, 150});
    AddImage(Placed(e, won, "Coin", {0, 0.5f}, {70, 70}, {10, 0}), Sprite::FromIcon(GameIcon::Coin), Vec4(1));
    GameObject& wonText = Node(e, won, "Amount");
    RectOf(wonText).Stretch({0, 0}, {1, 1}, Vec4(90, 0, 0, 0));
    finish._wonCoins = &AddText(wonText, "+0", 64, Palette::ACCENT);
    finish._continueBtn = &AddButton(e, card, "Continue", {0.5f, 1}, {300, 90}, {0, -40}, Palette::BUTTON_GO,
                                     GameIcon::ArrowRight, "NEXT");
    finish._continueBtn->key = engine::InputKey::Confirm;
    finishPanel.SetTag(Screens::FINISH_PANEL_TAG);
    finish._finishDialog = &finishPanel;
    // The dialog gets the whole HUD object here, not just the settings column.
    finish._settingsPanel = &hud;
    finishPanel.SetActive(false);

    GameObject& loseRoot = CanvasRoot(e, "LoseScreen", kDialogOrder);
    auto& lose = loseRoot.AddComponent<game::LoseDialog>();
    GameObject& losePanel = Dialog(e, loseRoot, "LosePanel", "CRASHED!", Palette::BUTTON_WARN);
    GameObject& loseCard = *losePanel.Children().back();
    auto& coach = loseRoot.AddComponent<CrashCoach>();
    coach.corners = corners;
    // Starts with the advice for no known cause, so the card has text even before a crash has been
    // judged.
    coach.tip = &AddText(Placed(e, loseCard, "Tip", {0.5f, 0}, {kCardWidth - 40, 150}, {0, 125}),
                         CrashCoach::Advice(CrashCoach::Cause::None), 28);
    coach.tip->lineSpacing = 1.15f;
    lose._restartBtn = &AddButton(e, loseCard, "Retry", {0.5f, 1}, {300, 90}, {0, -40}, Palette::BUTTON,
                                  GameIcon::Restart, "RETRY");
    lose._restartBtn->key = engine::InputKey::Confirm;
    // The dialog shows at the crash; its card, which carries the screen's tag, a moment later.
    auto& intro = losePanel.AddComponent<CardIntro>();
    intro.card = &loseCard;
    // The backdrop is the first child that Dialog creates, so the front child is the one with the
    // full-screen image.
    intro.backdrop = losePanel.Children().front()->GetComponent<engine::Image>();
    // Reads the pointer stored above, so the retry button must be built before the intro is wired.
    intro.button = lose._restartBtn.Get();
    intro.tag = Screens::LOSE_PANEL_TAG;
    // The panel has a tag of its own, so a search can tell the dialog being open from its card
    // being shown.
    losePanel.SetTag(Screens::LOSE_DIALOG_TAG);
    lose._loseDialog = &losePanel;
    losePanel.SetActive(false);

    GameObject& congratsRoot = CanvasRoot(e, "Congrats", kCongratsOrder);
    auto& congrats = congratsRoot.AddComponent<game::CongratsCanvas>();
    // On a plate of its own, well inside the screen's edges, just below the HUD: the
    // popups of a drift take the foot of the screen.
    GameObject& nice = Placed(e, congratsRoot, "Nice", {0.5f, 0}, {340, 84}, {0, 170});
    // A radius of half the height gives the plate fully round ends.
    AddImage(nice, Sprite::Solid(), Palette::PANEL, 42);
    GameObject& niceText = Node(e, nice, "Text");
    RectOf(niceText).Stretch({0, 0}, {1, 1}, Vec4(28, 8, 28, 8));
    AddText(niceText, "NICE MOVE!", 52, Vec4(0.45f, 1.f, 0.55f, 1));
    nice.AddComponent<AutoHide>().seconds = 1.5f;
    congrats._congatrsCanvas = &nice;
    nice.SetActive(false);
    // The card is returned, not the panel, because the records are laid out inside it.
    return card;
}

}  // namespace

// Builds everything a level shows apart from the hint and the cues, and returns the parts that
// other code has to reach.
LevelScreens Screens::BuildLevel(engine::Engine& e, float popupHideTime,
                                 const std::vector<CornerInfo>& corners, bool daily) {
    LevelScreens out;
    BuildZones(e, out);
    GameObject& hud = BuildHud(e, popupHideTime, out);
    out.hud = &hud;
    out.startPanel = &BuildStart(e);
    out.finishCard = &BuildEndScreens(e, hud, corners, daily);
    // Must follow the zones and the HUD: the pause card locks the zones held in `out`, which are
    // set by BuildZones.
    PauseScreen::Build(e, hud, out);
    BuildSpeedLines(e);
    return out;
}

// Id 1 shows the text about hitting a car, and any other id the one about holding. Id 2 alone also
// gets a hand; otherwise `hand` is set to null, so callers have to test it.
GameObject& Screens::BuildHint(engine::Engine& e, int hintId, GameObject*& hand) {
    GameObject& root = CanvasRoot(e, "HintScreen", kHintOrder);
    GameObject& box = Placed(e, root, "Box", {0.5f, 0.24f}, {480, 150});
    AddImage(box, Sprite::Solid(), Palette::PANEL, 24);
    const char* text =
        hintId == 1
            ? "TAP the side of the screen where\nthe other car is: your hook flies\nout and knocks it aside!"
            : "HOLD the screen to hook the\nglowing post. LET GO when the\nroad ahead points up!";
    AddText(Node(e, box, "Text"), text, 34).lineSpacing = 1.15f;
    // Picks up the text node created on the line before as the box's last child, so nothing may be
    // added to the box in between.
    RectOf(*box.Children().back()).Stretch({0, 0}, {1, 1}, Vec4(16, 10, 16, 10));
    hand = nullptr;
    if (hintId == 2) {
        // At 0.75 of the width the hand lies in the right touch half. It starts hidden, and the
        // caller decides when it shows.
        hand = &Placed(e, root, "Hand", {0.75f, 0.68f}, {130, 130});
        AddImage(*hand, Sprite::FromIcon(GameIcon::Hand), Vec4(1));
        hand->SetActive(false);
    }
    return root;
}

// Returns the "LET GO!" plate for the caller to show and hide. The arrow needs no such handling:
// the PostPointer on the root switches it on and off in its late update.
GameObject& Screens::BuildCues(engine::Engine& e, ChaseRig& rig) {
    GameObject& root = CanvasRoot(e, "CueScreen", kCueOrder);
    auto& pointer = root.AddComponent<PostPointer>();
    GameObject& arrow = Placed(e, root, "PostArrow", {0.5f, 0.5f}, {72, 72});
    pointer.arrow = &arrow;
    pointer.image = &AddImage(
        arrow, Sprite::FromTexture(PostPointer::Arrows(), {0, 0, 1.f / PostPointer::DIRECTIONS, 1}), Vec4(1));
    // AddImage turns this on for textures. The box is square like a single 64 by 64 cell, so
    // filling it leaves the arrow undistorted.
    pointer.image->preserveAspect = false;
    pointer.rig = &rig;
    arrow.SetActive(false);
    // At the foot of the screen, below the car's popups.
    GameObject& letGo = Placed(e, root, "LetGo", {0.5f, 1}, {280, 58}, {0, -8});
    AddImage(letGo, Sprite::Solid(), Palette::PANEL, 29);
    GameObject& text = Node(e, letGo, "Text");
    RectOf(text).Stretch({0, 0}, {1, 1}, Vec4(24, 4, 24, 4));
    AddText(text, "LET GO!", 42, Vec4(0.45f, 1.f, 0.55f, 1));
    letGo.SetActive(false);
    return letGo;
}

void Screens::BuildSpeedLines(engine::Engine& e) {
    // One below the cues, so the streaks never cover the arrow or the plate.
    GameObject& root = CanvasRoot(e, "SpeedLines", kCueOrder - 1);
    auto& lines = root.AddComponent<SpeedLines>();
    // Along both edges, outside the part of the screen where the posts show.
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i) {
        const bool left = i % 2 == 0;
        // The integer division pairs the streaks, one on each side with the same k, which runs
        // from 0 to 5/6. Higher pairs are longer and lie further in: on the left x goes from 0.015
        // to about 0.057, mirrored on the right.
        const float k = static_cast<float>(i / 2) / (kCount / 2);
        GameObject& streak =
            Placed(e, root, "Streak", {0.5f, 0.5f}, {4.f + 2.f * static_cast<float>(i % 3), 80.f + 50.f * k});
        SpeedLines::Streak s;
        s.object = &streak;
        // Fully transparent and, below, inactive, so nothing shows until SpeedLines takes over.
        s.image = &AddImage(streak, Sprite::Solid(), Vec4(1, 1, 1, 0), 2);
        s.x = left ? 0.015f + 0.05f * k : 0.985f - 0.05f * k;
        // Keeps the fractional part, which scatters the starting points over 0 to 1. For i = 3, k
        // is 1/6 and 1.11 + 0.018 wraps to about 0.128.
        s.phase = std::fmod(0.37f * static_cast<float>(i) + 0.11f * k, 1.f);
        lines.streaks.push_back(s);
        streak.SetActive(false);
    }
}

// Its order of 50 is above every other canvas built here, so it hides the level behind it. It
// returns the fill object, whose Image holds the progress in fillAmount, from 0 when empty to 1
// when full.
GameObject& Screens::BuildLoading(engine::Engine& e) {
    GameObject& root = CanvasRoot(e, "LoadingScreen", 50);
    AddImage(Filled(e, root, "Background"), Sprite::Solid(), Palette::LOADING);
    AddText(Placed(e, root, "Title", {0.5f, 0.38f}, {440, 140}), "TETHER", 110, Palette::ACCENT);
    AddText(Placed(e, root, "Tagline", {0.5f, 0.38f}, {440, 60}, {0, 90}), "hook  -  swing  -  let go", 30);
    GameObject& bar = Placed(e, root, "Bar", {0.5f, 0.7f}, {360, 26});
    AddImage(bar, Sprite::Solid(), Vec4(1, 1, 1, 0.15f), 13);
    GameObject& fill = Filled(e, bar, "Fill");
    auto& img = AddImage(fill, Sprite::Solid(), Palette::ACCENT, 13);
    img.fillMethod = engine::FillMethod::Horizontal;
    img.fillAmount = 0.f;
    return fill;
}

}  // namespace content
