// Collisions of the player's car: deadly walls, a dead bot, vibration, and the wreck.
#include "PlayerCarScene.h"
#include "engine/physics/MeshCollider.h"
#include "game/bots/BotMovement.h"
#include "game/car/CrashDetector.h"

using namespace tether::test;

namespace {

using E = EventManager::Event;

// Walls are tested by letting physics drive the car into them, whereas contacts with a bot are
// reported by calling the car's collision handlers directly. The time of a bot contact is then
// moved on through `now`, and a single step lets the car judge it, so no long simulation is
// needed.
class CrashTest : public PlayerCarScene {
protected:
    PlayerCar car;
    GameObject* sensor = nullptr;

    // The sensor trigger reaches 0.2 beyond the solid box at front and back and 0.1 on the other
    // sides. A wall therefore overlaps the sensor before the solid box can stop the car short of
    // it.
    void MakeSensoredCar(const CarOptions& o = {}) {
        car = MakeCar(o);
        auto& solid = car.root->AddComponent<engine::BoxCollider>();
        solid.size = Vec3(1.8f, 1.f, 3.6f);
        sensor = &engine->CreateObject("CrashSensor", &car.root->transform);
        auto& trigger = sensor->AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = Vec3(2.f, 1.2f, 4.f);
        sensor->AddComponent<game::CrashDetector>();
    }

    GameObject& MakeWall(const Vec3& at, const Vec3& size) {
        GameObject& wall = engine->CreateObject("Wall");
        wall.SetTag(game::Constants::Tags::WALL);
        wall.transform.SetPosition(at);
        wall.AddComponent<engine::BoxCollider>().size = size;
        return wall;
    }

    // A bot that only stands there: its movement is switched off, its life state is read.
    game::BotMovement& MakeStandingBot(bool alive) {
        GameObject& bot = engine->CreateObject("Bot");
        bot.SetTag(game::Constants::Tags::BOT);
        // Far enough ahead of a car at the origin that the boxes do not touch; the only contact is
        // the one a test reports by hand.
        bot.transform.SetPosition(Vec3(0.f, 0.f, 30.f));
        bot.AddComponent<engine::BoxCollider>();
        auto& movement = bot.AddComponent<game::BotMovement>();
        movement.SetEnabled(false);
        movement._isCanMove = alive;
        return movement;
    }
    engine::Collider& ColliderOf(game::BotMovement& bot) {
        return *bot.Object().GetComponent<engine::BoxCollider>();
    }
};

TEST_F(CrashTest, WallKillsBeforeTheFinishOnly) {
    for (bool finished : {false, true}) {
        MakeSensoredCar();
        // The near face is at z 7.5 and the sensor's front at z 2. At 18 units a second the gap of
        // 5.5 takes about 0.3 s, well inside the one-second run.
        MakeWall(Vec3(0.f, 0.f, 8.f), Vec3(20.f, 4.f, 1.f));
        gm->isGamePlaying = true;
        gm->isGameFinished = finished;
        Frames(1);
        car.rb->SetVelocity(Vec3(0.f, 0.f, 18.f));
        events.clear();
        RunFor(1.0);
        EXPECT_EQ(car.movement->_isDestroyed, !finished) << "finished " << finished;
        EXPECT_EQ(Count(E::showLoseDialog) > 0, !finished);
        // A deadly crash ends the race, so the flag drops to false; after the finish the same
        // crash leaves it set.
        EXPECT_EQ(gm->isGamePlaying, finished);
        engine->Destroy(*car.root);
        engine->Destroy(*engine->FindWithTag(game::Constants::Tags::WALL));
        Frames(1);
    }
}

TEST_F(CrashTest, WallPathRaisesTheLoseEventBeforeTheWreck) {
    MakeSensoredCar();
    MakeWall(Vec3(0.f, 0.f, 0.f), Vec3(20.f, 4.f, 1.f));  // right across the car
    // Starts at the opposite of the expected value, so the test also fails if the event is never
    // raised.
    bool destroyedWhenRaised = true;
    struct Probe {
        game::CarMovement* car;
        bool* seen;
        void OnLose() { *seen = car->_isDestroyed; }
    } probe{car.movement, &destroyedWhenRaised};
    EventManager::AddShowLoseDialog(engine::Delegate::Bind<&Probe::OnLose>(&probe));
    gm->isGamePlaying = true;
    Frames(3);
    EXPECT_TRUE(car.movement->_isDestroyed);
    EXPECT_FALSE(destroyedWhenRaised);
}

// The order is the reverse of the wall's: the car is already wrecked when listeners hear of the
// loss. The probe copies the flag at the moment of the raise, since afterwards both orders look
// the same.
TEST_F(CrashTest, DeadBotPathWrecksBeforeTheLoseEvent) {
    MakeSensoredCar();
    game::BotMovement& bot = MakeStandingBot(false);
    bool destroyedWhenRaised = false;
    struct Probe {
        game::CarMovement* car;
        bool* seen;
        void OnLose() { *seen = car->_isDestroyed; }
    } probe{car.movement, &destroyedWhenRaised};
    EventManager::AddShowLoseDialog(engine::Delegate::Bind<&Probe::OnLose>(&probe));
    gm->isGamePlaying = true;
    Frames(1);
    car.movement->OnCollisionEnter(ColliderOf(bot));
    now += 1.5;
    Steps(1);
    EXPECT_TRUE(car.movement->_isDestroyed);
    EXPECT_TRUE(destroyedWhenRaised);
    EXPECT_EQ(Count(E::showLoseDialog), 1);
}

TEST_F(CrashTest, AWreckStillTouchedKillsOnlyOnce) {
    MakeSensoredCar();
    game::BotMovement& bot = MakeStandingBot(false);
    gm->isGamePlaying = true;
    Frames(1);
    // No exit is ever reported, so the dead bot stays known, slow and overdue through all 90
    // steps. Only the car's being destroyed already can keep the later steps from raising the
    // event again.
    car.movement->OnCollisionEnter(ColliderOf(bot));
    now += 1.5;
    events.clear();
    // The wrecked car rests against the wreck: the contact never ends.
    Steps(90);
    EXPECT_TRUE(car.movement->_isDestroyed);
    EXPECT_EQ(Count(E::showLoseDialog), 1);
}

TEST_F(CrashTest, DeadBotKillsOnlyAfterASecondSlowAndOutsideADrift) {
    struct Case {
        bool botAlive;
        double contactSeconds;
        float speed;
        bool drifting;
        bool dies;
    };
    // The contact must last longer than one second: 1.01 kills and exactly 1.0 does not. A speed
    // of 3 is still slow enough to die and 3.5 is not. A living bot never kills here, even after
    // five seconds, and a drift protects the car from a dead one.
    const Case cases[] = {
        {false, 1.01, 0.f, false, true}, {false, 1.0, 0.f, false, false}, {false, 0.5, 0.f, false, false},
        {true, 5.0, 0.f, false, false},  {false, 1.5, 3.f, false, true},  {false, 1.5, 3.5f, false, false},
        {false, 1.5, 0.f, true, false},
    };
    for (const auto& c : cases) {
        MakeSensoredCar();
        game::BotMovement& bot = MakeStandingBot(c.botAlive);
        Frames(1);  // the race is not running: the car is held
        car.movement->OnCollisionEnter(ColliderOf(bot));
        // The car remembers a living bot too; whether the bot is dead matters only when the step
        // makes its check.
        EXPECT_EQ(car.movement->_bot.Get(), &bot);
        now += c.contactSeconds;
        // The check comes first in the step, so it sees the speed and drift flag set here.
        car.rb->SetVelocity(Vec3(0.f, 0.f, c.speed));
        car.movement->_isDrifting = c.drifting;
        Steps(1);
        EXPECT_EQ(car.movement->_isDestroyed, c.dies)
            << "alive " << c.botAlive << " after " << c.contactSeconds << " at " << c.speed << " drifting "
            << c.drifting;
        gm->isGamePlaying = false;
        engine->Destroy(*car.root);
        engine->Destroy(bot.Object());
        Frames(1);
    }
}

TEST_F(CrashTest, NewBotContactRestartsTheClockAndLeavingForgetsTheBot) {
    MakeSensoredCar();
    game::BotMovement& bot = MakeStandingBot(false);
    Frames(1);
    car.movement->OnCollisionEnter(ColliderOf(bot));
    now += 0.8;
    // Leaving has to clear the bot, or the step below would go on judging a contact that has
    // ended.
    car.movement->OnCollisionExit(ColliderOf(bot));
    EXPECT_FALSE(car.movement->_bot);
    Steps(1);
    car.movement->OnCollisionEnter(ColliderOf(bot));
    now += 0.8;  // 1.6 s since the first contact, 0.8 s since this one
    Steps(1);
    EXPECT_FALSE(car.movement->_isDestroyed);
    // Now 1.1 s into the second contact, which is past the limit by itself.
    now += 0.3;
    Steps(1);
    EXPECT_TRUE(car.movement->_isDestroyed);
}

TEST_F(CrashTest, VibratesOncePerContactStartWhenSwitchedOn) {
    for (bool vibro : {true, false}) {
        // A light car, so its own drive keeps it pressed against the wall.
        PlayerCar c = MakeCar({.position = Vec3(100.f, 0.f, 0.f), .mass = 1.f});
        auto& solid = c.root->AddComponent<engine::BoxCollider>();
        solid.size = Vec3(1.8f, 1.f, 3.6f);
        // The near face is 5.5 ahead and the car's front 1.8, so the 3.7 between them is covered
        // in about 0.2 s. The rest of the run is one long contact, which must not vibrate again.
        GameObject& wall = MakeWall(Vec3(100.f, 0.f, 6.f), Vec3(20.f, 4.f, 1.f));
        gm->isVibro = vibro;
        gm->isGamePlaying = true;
        // The platform's count carries over from one pass to the next, so each pass compares
        // against its own starting value.
        int before = platform->VibrationCount();
        Frames(1);
        c.rb->SetVelocity(Vec3(0.f, 0.f, 18.f));
        RunFor(1.5);  // drives into the wall and keeps pushing against it
        EXPECT_EQ(platform->VibrationCount() - before, vibro ? 1 : 0) << "vibro " << vibro;
        EXPECT_FALSE(c.movement->_isDestroyed);  // no crash sensor on this car
        gm->isGamePlaying = false;
        engine->Destroy(*c.root);
        engine->Destroy(wall);
        Frames(1);
    }
}

TEST_F(CrashTest, ExplodesOnceIntoFallingPieces) {
    car = MakeCar({.gravity = true});
    // Set by hand to show that the explosion also lets go of the hook.
    car.movement->_isSlinging = true;
    gm->isGamePlaying = true;
    Frames(1);
    car.movement->Explode();
    // The second call must change nothing. If it broke the car up again, the counts of five bodies
    // and five colliders below could come out higher.
    car.movement->Explode();
    EXPECT_TRUE(car.movement->_isDestroyed);
    EXPECT_FALSE(car.movement->_isCanMove);
    EXPECT_FALSE(gm->isGamePlaying);
    EXPECT_FALSE(car.movement->_isSlinging);
    EXPECT_FALSE(car.grappling->_isDrawLine);

    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::MeshCollider*> colliders;
    car.body->GetComponentsInChildren(bodies);
    car.body->GetComponentsInChildren(colliders);
    EXPECT_EQ(bodies.size(), 5u);  // the body and four wheels
    EXPECT_EQ(colliders.size(), 5u);
    for (auto* c : colliders) EXPECT_TRUE(c->convex);
    // Heights are taken after the explosion but before time runs on, so the drop measured is the
    // fall of the pieces alone. Each must fall more than half a unit in half a second.
    const float bodyY = car.body->transform.Position().y;
    const float wheelY = car.wheels[0]->transform.Position().y;
    RunFor(0.5);
    EXPECT_LT(car.body->transform.Position().y, bodyY - 0.5f);
    EXPECT_LT(car.wheels[0]->transform.Position().y, wheelY - 0.5f);
    EXPECT_EQ(car.movement->_isDestroyed, true);
}

}  // namespace
