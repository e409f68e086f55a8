// The finish line, the walls that arm themselves and the fading finish meshes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BotTrackScene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/ActiveWall.h"
#include "game/track/AnimController.h"
#include "game/track/FinishTransparency.h"

using namespace game;
using namespace tether::test;

namespace {

// Sets up what a finish touches: the game manager, the win sound, a counter for each of the two
// events and the finish box. The tests add the cars, and most of them call OnTriggerEnter
// directly, so that timing does not depend on physics.
class FinishTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        engine::GameObject& sound = Dormant(*e, "SoundManager");
        SoundManager& sm = sound.AddComponent<SoundManager>();
        win = &sound.AddComponent<engine::AudioSource>();
        sm._winAudioSource = win;
        // 44100 samples at a rate of 44100 last one second, long enough for the jingle to be still
        // playing when it is checked within two frames of its start.
        sm._winMusic = engine::AudioClip::FromFloat(std::vector<float>(44100, 0.1f), 44100, "win");
        // The object is woken after its fields are set, so a callback that runs on waking already
        // finds the source and the clip.
        Wake(sound);

        EventCounter& counter = e->CreateObject("Counters").AddComponent<EventCounter>();
        crackers = &counter;
        // A second counter component on the same object keeps the two events apart, as a shared
        // counter could not tell which one was raised.
        dialogs = &counter.Object().AddComponent<EventCounter>();
        EventManager::AddShowCrackers(engine::Delegate::Bind<&EventCounter::Count>(crackers));
        EventManager::AddShowFinishDialog(engine::Delegate::Bind<&EventCounter::Count>(dialogs));

        finishLine = &AddBox(*e, Constants::Tags::FINISH, engine::Vec3(0.f, 0.f, 50.f),
                             engine::Vec3(20.f, 4.f, 1.f), 0, true);
    }

    struct Car {
        AnimController* controller;
        engine::Animator* animator;
    };

    /// A car with an animator whose "Finish" trigger plays a clip of `clipLength` seconds.
    Car AddCar(const char* tag, float clipLength = 1.5f) {
        engine::GameObject& car = Dormant(*e, tag);
        car.SetTag(tag);
        // Animator and controller share this one clip, so the length that sets the delay of the
        // dialog is the length of the animation being played.
        auto clip = std::make_shared<engine::AnimationClip>("FinishAnim", clipLength);
        engine::Animator& animator = car.AddComponent<engine::Animator>();
        animator.OnTrigger(Constants::Animations::FINISH_TRIGGER, clip);
        AnimController& controller = car.AddComponent<AnimController>();
        controller._animator = &animator;
        controller._finishAnim = clip;
        Wake(car);
        return {&controller, &animator};
    }

    engine::Collider& FinishCollider() { return *finishLine->GetComponent<engine::BoxCollider>(); }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    engine::AudioSource* win = nullptr;
    EventCounter* crackers = nullptr;
    EventCounter* dialogs = nullptr;
    engine::GameObject* finishLine = nullptr;
};

TEST_F(FinishTest, PlayersFinishShowsTheDialogAndJingleAfterTwiceTheClip) {
    Car car = AddCar(Constants::Tags::PLAYER, 1.5f);
    e->Frame(kFrame);
    // The animator stays disabled until the finish. The crossing has to enable it as well as set
    // the trigger.
    EXPECT_FALSE(car.animator->Enabled());
    car.controller->OnTriggerEnter(FinishCollider());
    EXPECT_TRUE(gm->isGameFinished);
    EXPECT_TRUE(car.animator->Enabled());
    EXPECT_EQ(crackers->count, 1);
    // The trigger is taken up when the animator updates, so the state can be read only after a
    // frame.
    e->Frame(kFrame);
    EXPECT_EQ(car.animator->CurrentState(), "FinishAnim");

    // Twice the 1.5 s clip makes 3.0 s. With the frame already run this stops one frame short of
    // it, and the two frames after the checks end one frame beyond it, which leaves a frame of
    // tolerance on either side.
    RunFor(*e, 3.0 - 2 * kFrame);
    EXPECT_EQ(dialogs->count, 0);
    EXPECT_FALSE(win->IsPlaying());
    RunFor(*e, 2 * kFrame);
    EXPECT_EQ(dialogs->count, 1);
    EXPECT_TRUE(win->IsPlaying());
}

TEST_F(FinishTest, OnlyTheFirstCrossingCounts) {
    Car player = AddCar(Constants::Tags::PLAYER);
    Car bot = AddCar(Constants::Tags::BOT);
    e->Frame(kFrame);
    // The bot goes first and uses up the finish. The player's two crossings afterwards must start
    // neither the animation nor the crackers.
    bot.controller->OnTriggerEnter(FinishCollider());
    EXPECT_TRUE(gm->isGameFinished);
    EXPECT_TRUE(bot.animator->Enabled());
    player.controller->OnTriggerEnter(FinishCollider());
    player.controller->OnTriggerEnter(FinishCollider());
    EXPECT_FALSE(player.animator->Enabled());
    EXPECT_EQ(crackers->count, 1);
    // Five seconds is well past the 3.0 s after which a player's finish would show the dialog.
    RunFor(*e, 5.0);
    EXPECT_EQ(dialogs->count, 0);  // a bot's finish raises no dialog
    EXPECT_FALSE(win->IsPlaying());
}

TEST_F(FinishTest, OtherTriggersAreNotTheFinish) {
    Car car = AddCar(Constants::Tags::PLAYER);
    e->Frame(kFrame);
    // This box is set up like the finish line apart from its tag, place and size, and the tag is
    // what the controller has to go by.
    engine::GameObject& wall = AddBox(*e, "Wall", engine::Vec3(0.f), engine::Vec3(1.f), 0, true);
    car.controller->OnTriggerEnter(*wall.GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(gm->isGameFinished);
    EXPECT_EQ(crackers->count, 0);
}

TEST_F(FinishTest, CarDrivingThroughTheLineFinishes) {
    Car car = AddCar(Constants::Tags::PLAYER);
    engine::GameObject& body = car.controller->Object();
    auto& box = body.AddComponent<engine::BoxCollider>();
    // The car reaches 2 ahead of its centre and the line begins at z = 49.5, so at 20 per second
    // they meet after 47.5 / 20, about 2.4 s, within the 3 s run.
    box.size = engine::Vec3(2.f, 1.f, 4.f);
    auto& rb = body.AddComponent<engine::Rigidbody>();
    // The scene has no floor, so with gravity the car would fall below the line before it got
    // there.
    rb.useGravity = false;
    rb.SetVelocity(engine::Vec3(0.f, 0.f, 20.f));
    RunFor(*e, 3.0);
    EXPECT_TRUE(gm->isGameFinished);
    EXPECT_EQ(crackers->count, 1);
}

TEST_F(FinishTest, ActiveWallArmsTwoSecondsAfterItIsEntered) {
    engine::GameObject& o = AddBox(*e, "Untagged", engine::Vec3(0.f), engine::Vec3(4.f), 0, true);
    ActiveWall& wall = o.AddComponent<ActiveWall>();
    e->Frame(kFrame);
    // The routine is started by hand, so the two seconds count from a known frame.
    wall.StartRoutine(wall.TurnOnWall());
    // One frame before the two seconds are up the tag must be unchanged; the single frame after
    // that has to change it.
    RunFor(*e, 2.0 - kFrame);
    EXPECT_EQ(o.Tag(), "Untagged");
    RunFor(*e, kFrame);
    EXPECT_EQ(o.Tag(), Constants::Tags::WALL);
}

TEST_F(FinishTest, FinishMeshesFadeToFaintWhiteOnceFinished) {
    engine::GameObject& o = e->CreateObject("Fader");
    FinishTransparency& fade = o.AddComponent<FinishTransparency>();
    // All three renderers share this material, and one of them is not in the list. Fading the
    // shared material directly would change that one as well.
    engine::MaterialPtr shared = engine::MakeMaterial(engine::Vec4(1.f, 0.f, 0.f, 1.f));
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& mesh = e->CreateObject("Mesh");
        auto& r = mesh.AddComponent<engine::MeshRenderer>(shared);
        fade._meshes.emplace_back(&r);
        renderers.push_back(&r);
    }
    engine::GameObject& other = e->CreateObject("Other");
    auto& untouched = other.AddComponent<engine::MeshRenderer>(shared);

    for (int i = 0; i < 3; ++i) e->Frame(kFrame);
    EXPECT_EQ(renderers[0]->material->color,
              engine::Vec4(1.f, 0.f, 0.f, 1.f));  // not finished: nothing changes

    gm->isGameFinished = true;
    e->Frame(kFrame);
    for (engine::MeshRenderer* r : renderers) {
        engine::Vec4 c = r->UniqueMaterial().color;
        // The colour turns from red to white in the first frame, while the alpha moves gradually.
        EXPECT_EQ(engine::Vec3(c), engine::Vec3(1.f));
        // Alpha goes from 1 towards 0.3, a distance of 0.7, and one frame covers 2/60 of it: 1 -
        // 0.0233 = 0.9767.
        EXPECT_NEAR(c.a, 1.f - 0.7f * (2.f / 60.f), 1e-5f);  // about 0.977
    }
    EXPECT_EQ(untouched.material->color, engine::Vec4(1.f, 0.f, 0.f, 1.f));
    // After this many frames the alpha must have settled at 0.3 instead of running on to 0. The
    // second mesh is checked here to show that the whole list fades.
    for (int i = 0; i < 600; ++i) e->Frame(kFrame);
    EXPECT_NEAR(renderers[1]->UniqueMaterial().color.a, 0.3f, 1e-3f);
}

}  // namespace
