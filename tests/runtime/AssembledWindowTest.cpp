// The engine assembler on a real window: SDL's offscreen driver, no X server needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembler.h"

namespace {

using engine::BackendChoice;
using engine::EnginePhase;

TEST(AssembledWindow, DrawsOnTheGpuInTheSameOrderAsTheNullTwins) {
    // SDL reads this variable when its video side starts, so it has to be set before Build opens
    // the window. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto runtime = engine::EngineAssembler(BackendChoice::Windowed(true)).Build(error);
    ASSERT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->HasWindow());
    // Sources and Observers are missing from this list because the caller adds no systems of its
    // own, and a phase without systems gives no entry.
    const std::vector<EnginePhase> phases = {EnginePhase::Platform, EnginePhase::Input,  EnginePhase::Ui,
                                             EnginePhase::Physics,  EnginePhase::Tweens, EnginePhase::Audio,
                                             EnginePhase::Render,   EnginePhase::Store};
    EXPECT_EQ(runtime->SystemPhases(), phases);
    engine::Engine& e = runtime->GetEngine();
    EXPECT_TRUE(dynamic_cast<engine::SdlPlatform*>(&e.SystemAt(0))) << "the window's own platform";
    auto* render = e.FindSystem<engine::RenderSystem>();
    EXPECT_TRUE(render->HasGpu());
    EXPECT_TRUE(e.FindSystem<engine::AudioSystem>()->IsSilent()) << "an offscreen window is heard by no one";
    e.Frame(1.0 / 60.0);
    runtime->Present();
    // The count is read after both Frame and Present, so together they must render once, not
    // twice.
    EXPECT_EQ(render->FramesRendered(), 1);
    EXPECT_GT(render->Capture().width, 0);
}

}  // namespace
