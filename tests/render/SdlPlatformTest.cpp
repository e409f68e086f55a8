// The SDL platform system, fed with SDL events pushed into SDL's own queue under the
// offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options options;
        options.offscreen = true;
        options.width = 200;
        options.height = 400;
        window = SdlWindow::Create(options);
        ASSERT_TRUE(window);
        engine = std::make_unique<Engine>();
        platform = &engine->AddSystem(std::make_unique<SdlPlatform>(window.get()));
        input = &engine->AddSystem(std::make_unique<Input>());
        platform->AddVisibilityCallback([this](bool v) { visibility.push_back(v); });
        Poll();  // whatever the window itself queued on opening
        visibility.clear();
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }
    void Poll() {
        input->EndFrame(*engine);
        platform->BeginFrame(*engine);
    }
    static void Key(SDL_Scancode code, bool down, int repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = static_cast<Uint8>(repeat);
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        SDL_PushEvent(&e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    SdlPlatform* platform = nullptr;
    Input* input = nullptr;
    std::vector<bool> visibility;
};

}  // namespace

TEST_F(SdlPlatformTest, KeysMapOntoTheGamesKeys) {
    struct Case {
        SDL_Scancode code;
        InputKey key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, InputKey::Left},      {SDL_SCANCODE_A, InputKey::Left},
        {SDL_SCANCODE_RIGHT, InputKey::Right},    {SDL_SCANCODE_D, InputKey::Right},
        {SDL_SCANCODE_ESCAPE, InputKey::Back},    {SDL_SCANCODE_AC_BACK, InputKey::Back},
        {SDL_SCANCODE_F11, InputKey::Fullscreen},
    };
    for (const Case& c : cases) {
        Key(c.code, true);
        Key(c.code, true, 1);  // auto-repeat: not a new press
        Key(c.code, false);
        Key(SDL_SCANCODE_Q, true);  // not one of the game's keys
        Poll();
        ASSERT_EQ(input->Keys().size(), 2u) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(input->Keys()[0].key, c.key);
        EXPECT_TRUE(input->Keys()[0].down);
        EXPECT_EQ(input->Keys()[1].key, c.key);
        EXPECT_FALSE(input->Keys()[1].down);
    }
}

TEST_F(SdlPlatformTest, FingersKeepTheirOwnIdsInDrawablePixels) {
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f);
    Finger(SDL_FINGERMOTION, 7001, 0.3f, 0.5f);
    Finger(SDL_FINGERUP, 7001, 0.3f, 0.5f);
    Finger(SDL_FINGERDOWN, 5003, 0.1f, 0.1f);  // takes the freed id
    Poll();
    const auto& p = input->Pointers();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].id, 0);
    EXPECT_EQ(p[0].position, Vec2(50.f, 200.f));
    EXPECT_EQ(p[1].id, 1);
    EXPECT_EQ(p[2].id, 0);
    EXPECT_EQ(p[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(p[3].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(p[4].id, 0);
    EXPECT_EQ(p[4].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(input->ScreenSize(), window->DrawableSize());
}

TEST_F(SdlPlatformTest, TheMouseIsPointerMinusOneWhileHeld) {
    Mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no press
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 30);
    Mouse(SDL_MOUSEMOTION, 25, 30);
    Mouse(SDL_MOUSEBUTTONUP, 25, 30);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // a touch SDL mirrored as a click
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
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_HIDDEN);
    Poll();
    EXPECT_EQ(visibility, std::vector<bool>{false});
    EXPECT_FALSE(platform->Visible());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_SHOWN);
    Poll();
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
}

TEST_F(SdlPlatformTest, ClosingTheWindowRequestsQuit) {
    EXPECT_FALSE(engine->QuitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Poll();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(SdlPlatformTest, VibrateCountsEvenWithoutAHapticDevice) {
    platform->Vibrate();
    EXPECT_EQ(platform->VibrationCount(), 1);
}
