// Start screen, HUD and settings, finish, lose and congratulation screens over real scene
// loads: labels, the level advance and saving, restarts, switches and panel visibility.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HeadlessGameEngine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/ui/CongratsCanvas.h"
#include "game/ui/FinishDialog.h"
#include "game/ui/LoseDialog.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartDialog.h"

using namespace game;
using namespace tether::test;

namespace {

// Makes a clip of constant, non-zero samples at 8000 a second, so 0.3 seconds becomes 2400
// samples.
engine::AudioClipPtr Clip(float seconds) {
    return engine::AudioClip::FromFloat(std::vector<float>(static_cast<size_t>(seconds * 8000.f), 0.1f),
                                        8000);
}

// Four pictures for the panel to swap between: any four different icons do.
engine::Sprite Picture(int n) {
    // Counts on from the first game icon, so the enum needs three more consecutive values after
    // it. The four sprites must differ, or a check could not tell the on picture from the off one.
    return engine::Sprite::FromIcon(
        static_cast<engine::Icon>(static_cast<int>(engine::Icon::FirstGameIcon) + n));
}
const engine::Sprite kSoundOn = Picture(0);
const engine::Sprite kSoundOff = Picture(1);
const engine::Sprite kVibroOn = Picture(2);
const engine::Sprite kVibroOff = Picture(3);

/// The screens of the level scene built last.
struct Screens {
    // The pointers are borrowed from objects the engine owns. They go stale when the scene is
    // replaced, and BuildScreens fills them again for the new one, so a test reads them afresh
    // after each load.
    engine::GameObject *startPanel, *hud, *driftPanel, *progress, *finishPanel, *losePanel, *congrats;
    engine::Button *startBtn, *restartHud, *vibroBtn, *soundBtn, *settingsBtn, *continueBtn, *restartLose;
    engine::Text *levelText, *totalCoins, *levelCounter, *driftPoints, *wonCoins;
    engine::Animator* animator;
    FinishDialog* finish;
    std::vector<engine::ParticleSystem*> crackers;
};

engine::GameObject& Panel(engine::Engine& en, const char* name, engine::GameObject& parent, bool active) {
    engine::GameObject& o = en.CreateObject(name, &parent.transform);
    o.SetActive(active);
    return o;
}
// The image sits on the same object as the button. SpriteOf later reads it through TargetImage()
// to see which picture a switch shows.
engine::Button& ButtonIn(engine::Engine& en, const char* name, engine::GameObject& parent) {
    engine::GameObject& o = en.CreateObject(name, &parent.transform);
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
}
engine::Text& TextIn(engine::Engine& en, const char* name, engine::GameObject& parent) {
    return en.CreateObject(name, &parent.transform).AddComponent<engine::Text>();
}

// Builds one level's whole interface under a single canvas and records in s the objects the tests
// click or read. Each component's fields are assigned after AddComponent returns, so they are
// still unset while the component is being added.
void BuildScreens(engine::Engine& en, Screens& s, int crackers) {
    engine::GameObject& canvas = en.CreateObject("canvas");

    s.startPanel = &Panel(en, "start", canvas, true);
    s.startBtn = &ButtonIn(en, "start button", *s.startPanel);
    s.levelText = &TextIn(en, "level", *s.startPanel);
    s.totalCoins = &TextIn(en, "coins", *s.startPanel);
    // This component lives on the very panel it hides, so starting the race switches off its own
    // object as well.
    auto& start = s.startPanel->AddComponent<StartDialog>();
    start._startDialog = s.startPanel;
    start._startBtn = s.startBtn;
    start._levelText = s.levelText;
    start._totalCoins = s.totalCoins;

    s.hud = &Panel(en, "hud", canvas, true);
    s.driftPanel = &Panel(en, "drift points", *s.hud, false);
    s.driftPoints = &TextIn(en, "drift counter", *s.driftPanel);
    s.progress = &Panel(en, "progress", *s.hud, false);
    s.levelCounter = &TextIn(en, "level counter", *s.hud);
    s.restartHud = &ButtonIn(en, "restart", *s.hud);
    s.vibroBtn = &ButtonIn(en, "vibro", *s.hud);
    s.soundBtn = &ButtonIn(en, "sound", *s.hud);
    s.settingsBtn = &ButtonIn(en, "settings", *s.hud);
    s.animator = &s.hud->AddComponent<engine::Animator>();
    // The settings component sits on the HUD root, while the drift panel and the progress bar
    // below it start hidden. It can therefore show and hide them without hiding itself.
    auto& hud = s.hud->AddComponent<SettingsPanel>();
    hud._progressBarlevelCounter = s.levelCounter;
    hud._animator = s.animator;
    hud._restartBtn = s.restartHud;
    hud._vibroBtn = s.vibroBtn;
    hud._soundBtn = s.soundBtn;
    hud._settings = s.settingsBtn;
    hud._driftPointsPanel = s.driftPanel;
    hud._progressSlider = s.progress;
    hud._driftPoints = s.driftPoints;
    hud._soundOn = kSoundOn;
    hud._soundOff = kSoundOff;
    hud._vibroOn = kVibroOn;
    hud._vibroOff = kVibroOff;

    engine::GameObject& dialogs = en.CreateObject("dialogs", &canvas.transform);
    s.finishPanel = &Panel(en, "finish", dialogs, false);
    s.continueBtn = &ButtonIn(en, "continue", *s.finishPanel);
    s.wonCoins = &TextIn(en, "won", *s.finishPanel);
    // The finish, lose and congratulation components sit on the active parent and not on their
    // panels, which start hidden. Each of them only points at the panel it has to show.
    auto& finish = dialogs.AddComponent<FinishDialog>();
    s.finish = &finish;
    finish._finishDialog = s.finishPanel;
    // This is the whole HUD and not just a settings box, which is why finishing a level makes the
    // HUD disappear.
    finish._settingsPanel = s.hud;
    finish._continueBtn = s.continueBtn;
    finish._wonCoins = s.wonCoins;

    s.losePanel = &Panel(en, "lose", dialogs, false);
    s.restartLose = &ButtonIn(en, "restart", *s.losePanel);
    auto& lose = dialogs.AddComponent<LoseDialog>();
    lose._loseDialog = s.losePanel;
    lose._restartBtn = s.restartLose;

    s.congrats = &Panel(en, "congrats", dialogs, false);
    dialogs.AddComponent<CongratsCanvas>()._congatrsCanvas = s.congrats;

    // The same Screens object is reused for each load, so without this the list would keep
    // pointers to particle systems of the scene before.
    s.crackers.clear();
    for (int i = 0; i < crackers; ++i) {
        engine::GameObject& c = en.CreateObject("cracker");
        // The tag goes on the parent and the particle system on a child, so the finish dialog has
        // to look below the tagged object to find it.
        c.SetTag(Constants::Tags::CRACKER);
        engine::GameObject& burst = en.CreateObject("burst", &c.transform);
        s.crackers.push_back(&burst.AddComponent<engine::ParticleSystem>());
    }
    en.CreateObject("empty cracker").SetTag(Constants::Tags::CRACKER);  // no particles: skipped
}

// Runs the screens against real scene loads. Boot creates the two managers that survive a load,
// Load replaces the level scene and refills s, and Frames lets callbacks and requested loads take
// effect. A test calls Boot first, because the screens read the game manager.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        // Each level is one build step that captures the fixture and writes into its s, so
        // whichever level is loaded, s describes the current scene. Each scene gets two crackers
        // with particles and one without.
        for (int level = 1; level <= 6; ++level)
            e->Scenes().Register("Level_" + std::to_string(level),
                                 {[this](engine::Engine& en) { BuildScreens(en, s, 2); }});
    }
    /// The first scene's survivors: the game manager and the sound manager.
    void Boot(int savedLevel = 0, int savedMoney = -1) {
        // Zero means that no level is saved and a negative amount that no money is saved, so the
        // defaults apply. A saved amount of 0 coins can still be stored, but a saved level of 0
        // cannot.
        if (savedLevel) Store(*e).SetInt("CurrentLevel", savedLevel);
        if (savedMoney >= 0) Store(*e).SetInt("Money", savedMoney);
        // The save has to be written before this line, because the game manager takes its level
        // and money from the store when it is set up.
        gm = &AddGameManager(*e);
        engine::GameObject& o = e->CreateObject("SoundManager");
        music = &o.AddComponent<engine::AudioSource>();
        music->SetLoop(true);
        click = &o.AddComponent<engine::AudioSource>();
        sm = &o.AddComponent<SoundManager>();
        sm->_musicAudioSource = music;
        sm->_clickSoundSource = click;
        sm->_winAudioSource = &o.AddComponent<engine::AudioSource>();
        sm->_backMusic = Clip(30.f);
        sm->_clickSound = Clip(0.3f);
        sm->_winMusic = Clip(2.f);
        // Comes last, once the sources and clips above are assigned, so that the music has
        // something to play.
        sm->ToggleBackMusic();
    }
    /// Loads a level scene and runs its create and start callbacks.
    void Load(int level) {
        // The helper returns void because a fatal assertion such as ASSERT_TRUE can only be used
        // in a void function.
        ASSERT_TRUE(e->Scenes().Load("Level_" + std::to_string(level)));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(kFrame);
    }
    engine::Sprite SpriteOf(engine::Button* b) { return b->TargetImage()->sprite; }

    std::unique_ptr<engine::Engine> e;
    Screens s{};
    GameManager* gm = nullptr;
    SoundManager* sm = nullptr;
    engine::AudioSource *music = nullptr, *click = nullptr;
};

// --- start screen --------------------------------------------------------------------

TEST_F(ScreensTest, TheStartScreenShowsTheLevelAndTheSavedCoinsAndStartsTheRace) {
    Boot(3, 250);
    Load(3);
    EXPECT_EQ(s.levelText->GetText(), "LEVEL 3");
    EXPECT_EQ(s.totalCoins->GetText(), "250");
    EXPECT_TRUE(s.startPanel->ActiveSelf());
    // Loading a level does not start the race. Only the click flips this flag, and it hides the
    // panel in the same call, with no frame in between.
    EXPECT_FALSE(gm->isGamePlaying);
    s.startBtn->Click();
    EXPECT_TRUE(gm->isGamePlaying);
    EXPECT_FALSE(s.startPanel->ActiveSelf());
    EXPECT_FALSE(click->IsPlaying());  // the start button makes no click
}

TEST_F(ScreensTest, AFirstRunReadsLevelOneAndAHundredCoins) {
    // Neither key is stored, so both labels show the defaults.
    Boot();
    Load(1);
    EXPECT_EQ(s.levelText->GetText(), "LEVEL 1");
    EXPECT_EQ(s.totalCoins->GetText(), "100");
}

// --- finish dialog -------------------------------------------------------------------

struct AdvanceCase {
    int level, next;
    // Lets the test framework print a failing case as 6->1 instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const AdvanceCase& c) {
        return os << c.level << "->" << c.next;
    }
};
class LevelAdvanceTest : public ScreensTest, public ::testing::WithParamInterface<AdvanceCase> {};

// Follows a win in two stages. Showing the dialog already writes the next level and the new money
// to the store, so the progress is kept even if Continue is never clicked. The click then updates
// the running game and asks for the next scene.
TEST_P(LevelAdvanceTest, FinishingSavesTheNextLevelAndTheCoinsAndContinueLoadsIt) {
    const AdvanceCase c = GetParam();
    Boot(c.level, 100);
    Load(c.level);
    s.startBtn->Click();
    gm->earnedCoins = 35;
    EventManager::OnShowFinishDialog();
    EXPECT_EQ(Store(*e).GetInt("CurrentLevel"), c.next);
    EXPECT_EQ(Store(*e).GetInt("Money"), 135);
    // At this point only the store has the new sum, 100 + 35 = 135. The total in memory stays at
    // 100 until Continue is clicked.
    EXPECT_EQ(gm->totalMoney, 100);
    EXPECT_EQ(s.wonCoins->GetText(), "+35");
    EXPECT_TRUE(s.finishPanel->ActiveSelf());
    EXPECT_FALSE(s.hud->ActiveSelf());

    s.continueBtn->Click();
    EXPECT_TRUE(click->IsPlaying());
    // Continue moves the 35 coins into the total and clears them. Both must happen together, or a
    // later finish would count the same coins twice.
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_EQ(gm->totalMoney, 135);
    // The click only requests the load. These frames swap the scene and refill s, so the labels
    // read below belong to the new level.
    Frames(2);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_" + std::to_string(c.next));
    EXPECT_EQ(s.levelText->GetText(), "LEVEL " + std::to_string(c.next));
    EXPECT_EQ(s.totalCoins->GetText(), "135");  // the coins just won
    EXPECT_FALSE(gm->isGamePlaying);
}

// The first case is the wrap-around: level 6 is the last registered scene, so finishing it leads
// back to level 1.
INSTANTIATE_TEST_SUITE_P(Advance, LevelAdvanceTest,
                         ::testing::Values(AdvanceCase{6, 1}, AdvanceCase{3, 4}, AdvanceCase{1, 2},
                                           AdvanceCase{5, 6}));

TEST_F(ScreensTest, FinishingWithoutADriftShowsPlusZero) {
    Boot();
    Load(1);
    EventManager::OnShowFinishDialog();
    EXPECT_EQ(s.wonCoins->GetText(), "+0");
}

TEST_F(ScreensTest, CrackersStartTogetherAndAnEmptyCrackerIsSkipped) {
    Boot();
    Load(1);
    ASSERT_EQ(s.finish->_crackers.size(), 2u);  // the cracker without particles adds nothing
    // The dialog has gathered the particle systems before any event is raised, in the order they
    // were created.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(s.finish->_crackers[i].Get(), s.crackers[i]);
    for (auto* p : s.crackers) EXPECT_FALSE(p->IsPlaying());
    EventManager::OnShowCrackers();
    for (auto* p : s.crackers) EXPECT_TRUE(p->IsPlaying());
}

// --- lose dialog and restarts ----------------------------------------------------------

TEST_F(ScreensTest, TheLoseRestartKeepsTheCoinsOfTheFailedAttempt) {
    Boot(2, 100);
    Load(2);
    s.startBtn->Click();
    gm->earnedCoins = 20;
    gm->isGamePlaying = false;  // the crash
    EventManager::OnShowLoseDialog();
    EXPECT_TRUE(s.losePanel->ActiveSelf());
    EXPECT_TRUE(s.hud->ActiveSelf());
    EventManager::OnShowLoseDialog();  // again: nothing changes
    EXPECT_TRUE(s.losePanel->ActiveSelf());

    // The id is taken while the old panel still exists, since the reload destroys it. Ids are
    // compared because a new object could land at the same address.
    const uint64_t oldPanel = s.losePanel->Id();
    s.restartLose->Click();
    EXPECT_TRUE(click->IsPlaying());
    Frames(2);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_2");
    EXPECT_NE(s.losePanel->Id(), oldPanel);  // a fresh scene
    EXPECT_FALSE(s.losePanel->ActiveSelf());
    EXPECT_TRUE(s.startPanel->ActiveSelf());  // the race waits for the button again
    // The 20 coins stay in the game manager across the reload but are not yet part of the total,
    // so the start screen still shows 100.
    EXPECT_EQ(gm->earnedCoins, 20);
    EXPECT_EQ(s.totalCoins->GetText(), "100");
    // The HUD writes its counter during a frame, so it gets one more before the label is read.
    Frames(1);
    EXPECT_EQ(s.driftPoints->GetText(), "20");

    // Finishing afterwards counts them.
    EventManager::OnShowFinishDialog();
    EXPECT_EQ(s.wonCoins->GetText(), "+20");
    // The saved 100 plus the 20 coins kept from the failed attempt make 120.
    EXPECT_EQ(Store(*e).GetInt("Money"), 120);
}

TEST_F(ScreensTest, TheHudRestartClearsTheCoins) {
    Boot(4, 100);
    Load(4);
    s.startBtn->Click();
    gm->earnedCoins = 35;
    Frames(1);
    EXPECT_EQ(s.driftPoints->GetText(), "35");
    s.restartHud->Click();
    // Unlike the restart on the lose dialog, this one drops the level's coins. Coins and play flag
    // are reset inside the click itself, before the scene is reloaded.
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_FALSE(gm->isGamePlaying);
    EXPECT_TRUE(click->IsPlaying());
    Frames(3);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_4");
    EXPECT_EQ(s.driftPoints->GetText(), "0");
    EXPECT_TRUE(s.startPanel->ActiveSelf());
}

// A saved level with no scene is read as level 1 wherever the save is read: at boot, by the
// HUD's restart and by the finish, so the start screen never names it and Continue moves on.
TEST_F(ScreensTest, ASavedLevelPastTheLastIsLevelOneThroughRestartAndFinish) {
    ::testing::internal::CaptureStderr();
    Boot(9, 100);
    EXPECT_EQ(gm->currentLevel, 1);
    Load(1);
    EXPECT_EQ(s.levelText->GetText(), "LEVEL 1");
    s.startBtn->Click();
    s.restartHud->Click();
    Frames(3);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_1");
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_EQ(s.levelText->GetText(), "LEVEL 1");
    s.startBtn->Click();
    EventManager::OnShowFinishDialog();
    // The finish counts on from level 1, the level really played, and not from the saved 9, so 2
    // is stored.
    EXPECT_EQ(Store(*e).GetInt("CurrentLevel"), 2);
    s.continueBtn->Click();
    Frames(2);
    EXPECT_EQ(e->Scenes().ActiveSceneName(), "Level_2");
    EXPECT_EQ(s.levelText->GetText(), "LEVEL 2");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Equal results from find and rfind mean the text occurs at most once. They would also be
    // equal if it were missing, so the next check asks for its presence.
    EXPECT_EQ(err.find("CurrentLevel=9"), err.rfind("CurrentLevel=9")) << "warned more than once:\n" << err;
    EXPECT_NE(err.find("CurrentLevel=9"), std::string::npos) << err;
}

TEST_F(ScreensTest, OnlyTheFinishDialogHidesTheHud) {
    Boot();
    Load(1);
    EventManager::OnShowCongrats();
    EXPECT_TRUE(s.congrats->ActiveSelf());
    EventManager::OnShowLoseDialog();
    EXPECT_TRUE(s.hud->ActiveSelf());
    // Raised last, because once the HUD is hidden the other two events could no longer show that
    // they leave it alone.
    EventManager::OnShowFinishDialog();
    EXPECT_FALSE(s.hud->ActiveSelf());
}

// --- HUD and settings ------------------------------------------------------------------

TEST_F(ScreensTest, TheHudShowsTheBareLevelAndCoinsAndTheRaceWidgetsOnlyWhilePlaying) {
    Boot(4);
    Load(4);
    EXPECT_EQ(s.levelCounter->GetText(), "4");
    EXPECT_FALSE(s.driftPanel->ActiveSelf());
    EXPECT_FALSE(s.progress->ActiveSelf());
    s.startBtn->Click();
    gm->earnedCoins = 35;
    // The two amounts differ so that the label reveals which of them it follows.
    gm->bonusPoints = 15;
    Frames(1);
    EXPECT_TRUE(s.driftPanel->ActiveSelf());
    EXPECT_TRUE(s.progress->ActiveSelf());
    EXPECT_EQ(s.driftPoints->GetText(), "35");  // the level's coins, not the drift's points
    // The widgets follow the flag once a frame and not through an event, so a frame has to run
    // before they are checked.
    gm->isGamePlaying = false;
    Frames(1);
    EXPECT_FALSE(s.driftPanel->ActiveSelf());
    EXPECT_FALSE(s.progress->ActiveSelf());
}

TEST_F(ScreensTest, TheSoundSwitchIsSavedStopsTheMusicAndStillClicks) {
    Boot();
    Load(1);
    EXPECT_EQ(SpriteOf(s.soundBtn), kSoundOn);
    s.soundBtn->Click();
    EXPECT_FALSE(gm->isSound);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Store(*e).GetInt("Sound", -1), 0);
    EXPECT_EQ(SpriteOf(s.soundBtn), kSoundOff);
    EXPECT_FALSE(music->IsPlaying());
    // The click is heard even though this very press switched the sound off.
    EXPECT_TRUE(click->IsPlaying());
    // The picture changed within the click. The extra frame checks that the HUD's regular update
    // does not put the old one back.
    Frames(1);
    EXPECT_EQ(SpriteOf(s.soundBtn), kSoundOff);

    s.soundBtn->Click();
    EXPECT_EQ(Store(*e).GetInt("Sound", -1), 1);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.025f);
    EXPECT_EQ(SpriteOf(s.soundBtn), kSoundOn);
}

TEST_F(ScreensTest, TheVibrationSwitchIsSavedAndShown) {
    Boot();
    Load(1);
    Frames(1);
    EXPECT_EQ(SpriteOf(s.vibroBtn), kVibroOn);
    s.vibroBtn->Click();
    EXPECT_FALSE(gm->isVibro);
    EXPECT_EQ(Store(*e).GetInt("Vibro", -1), 0);
    EXPECT_EQ(SpriteOf(s.vibroBtn), kVibroOff);
    EXPECT_TRUE(click->IsPlaying());
}

TEST_F(ScreensTest, TheSettingsButtonTogglesIsShownWithAClickEachTime) {
    Boot();
    Load(1);
    // The starting state is read and not assumed, so the test only demands that one click flips it
    // and a second restores it.
    const bool first = s.animator->GetBool("IsShown");
    s.settingsBtn->Click();
    EXPECT_EQ(s.animator->GetBool("IsShown"), !first);
    EXPECT_TRUE(click->IsPlaying());
    // Silences the first click, so that playing again can only come from the second press and not
    // from the tail of the first.
    click->Stop();
    s.settingsBtn->Click();
    EXPECT_EQ(s.animator->GetBool("IsShown"), first);
    EXPECT_TRUE(click->IsPlaying());
}

}  // namespace
