// The SDL platform system, fed with events pushed into SDL's own queue under the
// offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/sdl/SdlEventInjector.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

// Pushes made-up events into SDL's queue and checks what one poll makes of them: key and pointer
// lists in Input, visibility callbacks, or a quit request on the engine. Events go in first, Poll
// carries them across, and the results are read before the next Poll. A fresh 200 × 400 window and
// engine serve each test, so finger ids, key state and visibility start anew. The fixture owns the
// window and the engine, and the engine owns both systems.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is created, because SDL picks its video driver when video starts
        // up.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options options;
        options.offscreen = true;
        options.width = 200;
        options.height = 400;
        window = SdlWindow::Create(options);
        ASSERT_TRUE(window);
        engine = std::make_unique<Engine>();
        // The platform gets a bare pointer to the window, so the window must outlive the engine.
        platform = &engine->AddSystem(std::make_unique<SdlPlatform>(window.get()));
        input = &engine->AddSystem(std::make_unique<Input>());
        platform->AddVisibilityCallback([this](bool v) { visibility.push_back(v); });
        Poll();  // whatever the window itself queued on opening
        // The callback is already registered during that first poll, so anything it recorded is
        // dropped and tests count from an empty list.
        visibility.clear();
    }
    // The engine goes first, since its platform system still points at the window.
    void TearDown() override {
        engine.reset();
        window.reset();
    }
    // Input ends its old frame before the platform begins a new one. That order leaves the fresh
    // events readable after Poll returns, and keeps a second Poll from adding to the first one's
    // lists.
    void Poll() {
        input->EndFrame(*engine);
        platform->BeginFrame(*engine);
    }
    using Inject = SdlEventInjector;
    using Phase = SdlEventInjector::Phase;

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine; both dangle once TearDown resets it.
    SdlPlatform* platform = nullptr;
    Input* input = nullptr;
    std::vector<bool> visibility;
};

}  // namespace

// Four pushes per case must come out as two entries, the press and the release.
TEST_F(SdlPlatformTest, KeysMapOntoTheGamesKeys) {
    struct Case {
        Inject::Key code;
        InputKey key;
    };
    const Case cases[] = {
        {Inject::Key::Left, InputKey::Left},      {Inject::Key::A, InputKey::Left},
        {Inject::Key::Right, InputKey::Right},    {Inject::Key::D, InputKey::Right},
        {Inject::Key::Escape, InputKey::Back},    {Inject::Key::AndroidBack, InputKey::Back},
        {Inject::Key::F11, InputKey::Fullscreen},
    };
    for (const Case& c : cases) {
        Inject::PushKey(c.code, true);
        Inject::PushKey(c.code, true, /*repeat=*/true);  // auto-repeat: not a new press
        Inject::PushKey(c.code, false);
        Inject::PushKey(Inject::Key::Q, true);  // not one of the game's keys
        Poll();
        // Fatal on a mismatch, because the lines below index both entries.
        ASSERT_EQ(input->Keys().size(), 2u) << Inject::KeyName(c.code);
        EXPECT_EQ(input->Keys()[0].key, c.key);
        EXPECT_TRUE(input->Keys()[0].down);
        EXPECT_EQ(input->Keys()[1].key, c.key);
        EXPECT_FALSE(input->Keys()[1].down);
    }
}

// SDL's finger ids become small ones, and a lifted finger's id is handed out again: 7001 gets 0,
// 9002 gets 1, and 5003 gets 0 while 1 is still held.
TEST_F(SdlPlatformTest, FingersKeepTheirOwnIdsInDrawablePixels) {
    Inject::PushFinger(Phase::Down, 7001, 0.25f, 0.5f);
    Inject::PushFinger(Phase::Down, 9002, 0.75f, 0.5f);
    Inject::PushFinger(Phase::Move, 7001, 0.3f, 0.5f);
    Inject::PushFinger(Phase::Up, 7001, 0.3f, 0.5f);
    Inject::PushFinger(Phase::Down, 5003, 0.1f, 0.1f);  // takes the freed id
    Poll();
    const auto& p = input->Pointers();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].id, 0);
    // Fractions of the window turn into pixels: 0.25 × 200 = 50 and 0.5 × 400 = 200.
    EXPECT_EQ(p[0].position, Vec2(50.f, 200.f));
    EXPECT_EQ(p[1].id, 1);
    EXPECT_EQ(p[2].id, 0);
    EXPECT_EQ(p[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(p[3].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(p[4].id, 0);
    EXPECT_EQ(p[4].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(input->ScreenSize(), window->DrawableSize());
}

// Of five pushes three survive: the hover before the press and the click made from a touch are
// both dropped.
TEST_F(SdlPlatformTest, TheMouseIsPointerMinusOneWhileHeld) {
    Inject::PushMouse(Phase::Move, 10, 10);  // hovering is no press
    Inject::PushMouse(Phase::Down, 20, 30);
    Inject::PushMouse(Phase::Move, 25, 30);
    Inject::PushMouse(Phase::Up, 25, 30);
    Inject::PushMouse(Phase::Down, 5, 5, /*fromTouch=*/true);  // a touch SDL mirrored as a click
    Poll();
    const auto& p = input->Pointers();
    ASSERT_EQ(p.size(), 3u);
    for (const PointerEvent& e : p) EXPECT_EQ(e.id, -1);
    EXPECT_EQ(p[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(p[0].position, Vec2(20.f, 30.f));
    EXPECT_EQ(p[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(p[2].phase, PointerEvent::Phase::Up);
}

TEST_F(SdlPlatformTest, HidingAndShowingTheWindowReportsVisibilityOnce) {
    Inject::PushWindow(Inject::WindowChange::Minimized);
    Inject::PushWindow(Inject::WindowChange::Hidden);
    Poll();
    // Two hiding events in one poll give a single callback, as the second changes nothing.
    EXPECT_EQ(visibility, std::vector<bool>{false});
    EXPECT_FALSE(platform->Visible());
    Inject::PushWindow(Inject::WindowChange::Restored);
    Inject::PushWindow(Inject::WindowChange::Shown);
    Poll();
    // The list runs on from the first half of the test, so the earlier false is still at its head.
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
}

TEST_F(SdlPlatformTest, ClosingTheWindowRequestsQuit) {
    EXPECT_FALSE(engine->QuitRequested());
    SdlEventInjector::PushQuit();
    Poll();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(SdlPlatformTest, VibrateCountsEvenWithoutAHapticDevice) {
    platform->Vibrate();
    EXPECT_EQ(platform->VibrationCount(), 1);
}
