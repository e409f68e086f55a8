// The physics settings only make room: a world made with tiny capacities reports the
// same contacts, in the same order, as one made with the defaults.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace tether::test;

namespace {

/// A pile of crates dropped on the ground, and more crates that join the world while
/// the first ones are still falling: every contact callback, in order.
std::vector<std::string> DropCrates(const PhysicsSettings& settings) {
    std::vector<std::string> log;
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>(settings));
    auto box = [&](const std::string& name, const Vec3& at, bool body) -> GameObject& {
        GameObject& o = engine.CreateObject(name);
        o.transform.SetPosition(at);
        o.AddComponent<BoxCollider>().size = Vec3(1.f);
        if (body) o.AddComponent<Rigidbody>();
        o.AddComponent<ContactLog>(log);
        return o;
    };
    box("ground", Vec3(0.f, -0.5f, 0.f), false).GetComponent<BoxCollider>()->size = Vec3(60.f, 1.f, 60.f);
    for (int i = 0; i < 12; ++i)
        box("crate" + std::to_string(i), Vec3(i % 4 * 0.7f, 1.f + i / 4 * 1.2f, 0.f), true);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 15 == 5) box("late" + std::to_string(frame), Vec3(-3.f, 2.f, frame * 0.1f), true);
        engine.Frame(kFrame);
    }
    return log;
}

class Capacities : public ::testing::TestWithParam<PhysicsSettings> {};

TEST_P(Capacities, OnlyMakeRoomAndChangeNoContact) {
    const std::vector<std::string> expected = DropCrates(PhysicsSettings{});
    ASSERT_GT(Count(expected, "ground:enter:crate0"), 0);  // the scene does touch
    ASSERT_GT(Count(expected, "ground:enter:late5"), 0);   // also a crate that joined late
    EXPECT_EQ(DropCrates(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, Capacities,
                         ::testing::Values(PhysicsSettings{1, 0, 1}, PhysicsSettings{2, 1, 3},
                                           PhysicsSettings{4096, 256, 4096}));

}  // namespace
