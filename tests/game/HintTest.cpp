// Tutorial hints: the pause on entry, and the moves that resolve or pre-empt them.
#include <gtest/gtest.h>

#include "BotTrackScene.h"
#include "game/car/CarMovement.h"
#include "game/grappling/Grappling.h"
#include "game/track/HelpTrigger.h"

using namespace game;
using namespace tether::test;

namespace {

// Scene for calling a hint's trigger directly. The player's car has its hook and movement
// components, whose state the hints read to see whether a move was made.
class HintTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again for a fresh scene. Assigning `e` replaces the
    // earlier engine, so pointers into it must not be used afterwards; `_any` is cleared because
    // it is cached across calls.
    void SetUp() override {
        _any = nullptr;
        ResetGlobals();
        e = MakeEngine();
        gm = &AddGameManager(*e);
        AddHookPool(*e);
        engine::GameObject& car = Dormant(*e, "Player");
        car.SetTag(Constants::Tags::PLAYER);
        // Far behind the default hint at z = 20, so the player does not enter the trigger by
        // itself.
        car.transform.SetPosition(engine::Vec3(0.f, 0.f, -100.f));
        grappling = &car.AddComponent<Grappling>();
        movement = &car.AddComponent<CarMovement>();
        Wake(car);
        player = &car;
    }

    // Plain pointers into the engine. The trigger may be destroyed during a frame, so tests take a
    // Ref to it beforehand and ask that instead of the pointer.
    struct Hint {
        HelpTrigger* trigger;
        engine::GameObject* object;
        engine::GameObject* canvas;
        engine::GameObject* hand;
    };

    /// A hint trigger box at `at`, with its screen and hand as children.
    Hint AddHint(int id, const engine::Vec3& at = engine::Vec3(0.f, 0.f, 20.f)) {
        // The object is built dormant and woken last, so that the trigger has its canvas, hand and
        // id before it starts.
        engine::GameObject& o = Dormant(*e, "Hint");
        o.transform.SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = engine::Vec3(20.f, 4.f, 2.f);
        box.isTrigger = true;
        engine::GameObject& canvas = e->CreateObject("HintCanvas", &o.transform);
        engine::GameObject& hand = e->CreateObject("HintHand", &o.transform);
        // The hand starts hidden and the canvas does not; hiding the canvas is left to the
        // trigger, as the first test checks after one frame.
        hand.SetActive(false);
        HelpTrigger& h = o.AddComponent<HelpTrigger>();
        h._hintCanvas = &canvas;
        h._hintHand = &hand;
        h._hintId = id;
        Wake(o);
        return {&h, &o, &canvas, &hand};
    }

    // An untagged box off to the side, made on first use and then reused within one scene. It is
    // enough for setting off a hint, which shows that entry does not depend on a tag.
    engine::Collider& AnyCollider() {
        if (!_any) _any = &AddBox(*e, "Untagged", engine::Vec3(50.f, 0.f, 0.f), engine::Vec3(1.f));
        return *_any->GetComponent<engine::BoxCollider>();
    }

    static bool Gone(const engine::Ref<HelpTrigger>& ref) { return !ref; }

    std::unique_ptr<engine::Engine> e;
    GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    Grappling* grappling = nullptr;
    CarMovement* movement = nullptr;
    engine::GameObject* _any = nullptr;
};

// Both hints show the canvas and pause the race, but only hint 2 shows the hand. The ten frames
// after entry show that time alone does not remove a hint.
TEST_F(HintTest, EntryShowsTheHintAndPausesTheRace) {
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        SetUp();
        AddBot(*e, {.position = engine::Vec3(30.f, 0.f, 0.f)});
        Hint h = AddHint(id);
        gm->isGamePlaying = true;
        e->Frame(kFrame);
        EXPECT_FALSE(h.canvas->ActiveSelf());
        h.trigger->OnTriggerEnter(AnyCollider());
        EXPECT_TRUE(h.canvas->ActiveSelf());
        EXPECT_EQ(h.hand->ActiveSelf(), id == 2);
        EXPECT_TRUE(h.trigger->_activated);
        EXPECT_FALSE(gm->isGamePlaying);
        EXPECT_TRUE(gm->isHintEnable);
        engine::Ref<HelpTrigger> ref(h.trigger);
        for (int i = 0; i < 10; ++i) e->Frame(kFrame);
        EXPECT_FALSE(Gone(ref));  // waits for the move

        // The move resumes the race; the hint goes in the next frame.
        gm->isGamePlaying = true;
        // The test sets both flags itself, as a successful move would, so only the trigger's
        // reaction to them is under test.
        gm->isHintEnable = false;
        e->Frame(kFrame);
        e->Frame(kFrame);
        EXPECT_TRUE(Gone(ref));
    }
}

// Hint 2 is answered by a holding hook or a sling, hint 1 by a pushed bot.
TEST_F(HintTest, MoveShownBeforehandRemovesTheHintWithoutAPause) {
    struct Case {
        int id;
        const char* move;
    };
    for (const Case& c : {Case{2, "hook holds"}, Case{2, "slinging"}, Case{1, "bot pushed"}}) {
        SCOPED_TRACE(c.move);
        SetUp();
        BotParts bot = AddBot(*e, {.position = engine::Vec3(30.f, 0.f, 0.f)});
        Hint h = AddHint(c.id);
        gm->isGamePlaying = true;
        e->Frame(kFrame);
        engine::Ref<HelpTrigger> ref(h.trigger);
        // Compared as strings because comparing two char pointers would compare addresses. The
        // flag is set after the frame, so the trigger has had no update in which to notice it and
        // OnTriggerEnter must look for itself.
        if (std::string(c.move) == "hook holds") grappling->_isGrapped = true;
        if (std::string(c.move) == "slinging") movement->_isSlinging = true;
        if (std::string(c.move) == "bot pushed") bot.movement->_isPushed = true;
        // Entered in the same step as the move shows: no pause.
        h.trigger->OnTriggerEnter(AnyCollider());
        EXPECT_TRUE(gm->isGamePlaying);
        EXPECT_FALSE(gm->isHintEnable);
        EXPECT_FALSE(h.hand->ActiveSelf());
        e->Frame(kFrame);
        EXPECT_TRUE(Gone(ref));
    }
}

// The bot was pushed before the hint existed and nothing enters the trigger, so the hint must find
// the move during its own first frame.
TEST_F(HintTest, PushHintWhoseBotWasPushedGoesAtItsFirstFrame) {
    BotParts bot = AddBot(*e, {.position = engine::Vec3(30.f, 0.f, 0.f)});
    bot.movement->_isPushed = true;
    Hint h = AddHint(1);
    engine::Ref<HelpTrigger> ref(h.trigger);
    e->Frame(kFrame);
    EXPECT_TRUE(Gone(ref));
}

// Hint 2 can also be resolved by the bot's side: its trigger handler sees the player's hook,
// raises the congratulation once and resumes the race. The hint then goes in the next frame.
TEST_F(HintTest, HookingABotAnswersASlingHint) {
    BotParts bot = AddBot(*e, {.position = engine::Vec3(0.f, 0.f, -90.f)});
    Hint h = AddHint(2);
    EventCounter& congrats = e->CreateObject("Congrats").AddComponent<EventCounter>();
    EventManager::AddShowCongrats(engine::Delegate::Bind<&EventCounter::Count>(&congrats));
    gm->isGamePlaying = true;
    e->Frame(kFrame);
    h.trigger->OnTriggerEnter(AnyCollider());
    ASSERT_TRUE(gm->isHintEnable);
    engine::Ref<HelpTrigger> ref(h.trigger);

    // A sideways hook of the player's car touches the bot.
    engine::GameObject& hook = e->CreateObject("Hook", &player->transform);
    // The tag marks this as the player's hook. The collider is passed to the bot's handler by
    // hand, so no physics contact is needed.
    hook.SetTag(Constants::Tags::PLAYER_HOOK);
    hook.transform.SetPosition(engine::Vec3(2.f, 0.f, -90.f));
    auto& collider = hook.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    bot.movement->OnTriggerEnter(collider);
    EXPECT_EQ(congrats.count, 1);
    EXPECT_TRUE(gm->isGamePlaying);
    e->Frame(kFrame);
    EXPECT_TRUE(Gone(ref));
}

// Here physics delivers the entry as the bot drives; the other tests that enter a hint call
// OnTriggerEnter themselves.
TEST_F(HintTest, BotDrivingIntoTheTriggerPausesTheRace) {
    BotParts bot = AddBot(*e);
    Hint h = AddHint(1, engine::Vec3(0.f, 0.f, 20.f));
    gm->isGamePlaying = true;
    RunFor(*e, 3.0);
    EXPECT_TRUE(h.trigger->_activated);
    EXPECT_FALSE(gm->isGamePlaying);
    EXPECT_TRUE(gm->isHintEnable);
    EXPECT_TRUE(h.canvas->ActiveSelf());
    EXPECT_EQ(bot.rb->Velocity(), engine::Vec3(0.f));  // the paused bot stands still
}

// An id with no move of its own still pauses the race, but nothing resolves it: the trigger
// outlasts five frames after play resumes.
TEST_F(HintTest, UnknownHintPausesAndStays) {
    Hint h = AddHint(3);
    gm->isGamePlaying = true;
    e->Frame(kFrame);
    h.trigger->OnTriggerEnter(AnyCollider());
    EXPECT_FALSE(gm->isGamePlaying);
    engine::Ref<HelpTrigger> ref(h.trigger);
    gm->isGamePlaying = true;
    for (int i = 0; i < 5; ++i) e->Frame(kFrame);
    EXPECT_FALSE(Gone(ref));
}

}  // namespace
