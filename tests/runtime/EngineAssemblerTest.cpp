// The engine assembler: every system in the place of its phase, whatever order the caller
// hands them over in, and a choice of backends that cannot be met refused whole.
#include "engine/runtime/EngineAssembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::BackendChoice;
using engine::EngineAssembler;
using engine::EnginePhase;

/// A caller's system that writes its name into a shared log at each frame start.
struct Probe : engine::System {
    // The log is held by reference, so the vector must outlive the probe. The test below declares
    // it before the assembler and the runtime, and it is therefore destroyed after them. Inside
    // the initialiser list `name` means the parameter, which is why moving from it is right.
    Probe(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void BeginFrame(engine::Engine&) override { log.push_back(name); }
    std::string name;
    std::vector<std::string>& log;
};

// One row per slot of the engine: the row's index is the system's index, `is` recognises the
// system found there, and `what` only labels a failure.
struct Expected {
    EnginePhase phase;
    const char* what;
    std::function<bool(engine::System&)> is;
};

// The cast gives null for an unrelated type but succeeds for a derived one, so
// Is<engine::Platform> accepts whichever platform was built. A row that must tell two
// implementations of one base apart needs a further check.
template <class T>
std::function<bool(engine::System&)> Is() {
    return [](engine::System& s) { return dynamic_cast<T*>(&s) != nullptr; };
}

// Type alone cannot tell the caller's systems apart, since they are all Probes, so the name is
// compared as well. The lambda keeps the bare pointer, which is fine for the string literals
// passed here but would dangle for a temporary string's characters.
std::function<bool(engine::System&)> IsProbe(const char* name) {
    return [name](engine::System& s) {
        auto* probe = dynamic_cast<Probe*>(&s);
        return probe && probe->name == name;
    };
}

// The order is checked in two ways: by looking at the system in each slot, and by running a frame
// and reading the order in which the probes logged themselves.
TEST(EngineAssembler, PutsEverySystemInItsPhaseWhateverTheOrderOfTheCalls) {
    std::vector<std::string> log;
    EngineAssembler assembler(BackendChoice::Headless(), 7);
    // Handed over back to front: an observer first, then two sources.
    assembler.AddObserver(std::make_unique<Probe>("recorder", log));
    // Two systems in one phase keep the order of their calls, so pilot must come out ahead of
    // director, in slots 2 and 3.
    assembler.AddSource(std::make_unique<Probe>("pilot", log));
    assembler.AddSource(std::make_unique<Probe>("director", log));
    std::string error;
    auto runtime = assembler.Build(error);
    ASSERT_TRUE(runtime) << error;
    EXPECT_FALSE(runtime->HasWindow());

    const std::vector<Expected> expected = {
        {EnginePhase::Platform, "the null platform", Is<engine::Platform>()},
        {EnginePhase::Input, "the input queue", Is<engine::Input>()},
        {EnginePhase::Sources, "the first source", IsProbe("pilot")},
        {EnginePhase::Sources, "the second source", IsProbe("director")},
        {EnginePhase::Ui, "the interface", Is<engine::UiSystem>()},
        {EnginePhase::Physics, "physics", Is<engine::PhysicsWorld>()},
        {EnginePhase::Tweens, "tweens", Is<engine::Tweens>()},
        {EnginePhase::Audio, "audio", Is<engine::AudioSystem>()},
        {EnginePhase::Render, "the renderer", Is<engine::RenderSystem>()},
        {EnginePhase::Store, "the saved settings", Is<engine::SettingsStore>()},
        {EnginePhase::Observers, "the observer", IsProbe("recorder")},
    };
    engine::Engine& e = runtime->GetEngine();
    // Both sizes are asserted before the loop because it indexes the engine's systems and the
    // phase list with the same i. A shorter list would otherwise be read past its end.
    ASSERT_EQ(e.SystemCount(), expected.size());
    ASSERT_EQ(runtime->SystemPhases().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_TRUE(expected[i].is(e.SystemAt(i))) << "system " << i;
        EXPECT_EQ(runtime->SystemPhases()[i], expected[i].phase)
            << engine::PhaseName(runtime->SystemPhases()[i]);
    }
    // The Platform check above would also pass for a window's platform: make sure the null
    // twins were chosen.
    EXPECT_FALSE(e.FindSystem<engine::RenderSystem>()->HasGpu());
    EXPECT_TRUE(e.FindSystem<engine::AudioSystem>()->IsSilent());

    e.Frame(1.0 / 60.0);
    // One frame calls BeginFrame once on each probe in slot order. The recorder was added first
    // yet logs last, because Observers is the final phase.
    EXPECT_EQ(log, (std::vector<std::string>{"pilot", "director", "recorder"}));
}

TEST(EngineAssembler, PhasesAreListedInFrameOrderOnce) {
    // Each value must be strictly greater than the one before, which rules out a phase listed
    // twice as well as one out of place.
    for (size_t i = 1; i < engine::kEnginePhases.size(); ++i)
        EXPECT_LT(static_cast<int>(engine::kEnginePhases[i - 1]), static_cast<int>(engine::kEnginePhases[i]))
            << engine::PhaseName(engine::kEnginePhases[i]);
    // Strictly rising values that end at size - 1 leave no gap, as long as the first is not
    // negative: three entries ending at 2 can only be 0, 1, 2. A phase added to the enum's end but
    // not to the list would not be noticed here.
    EXPECT_EQ(static_cast<int>(engine::kEnginePhases.back()),
              static_cast<int>(engine::kEnginePhases.size()) - 1);
    // The expected value is worked out for every listed phase, so a new phase that accepts caller
    // systems fails here until this condition names it.
    for (EnginePhase phase : engine::kEnginePhases)
        EXPECT_EQ(engine::TakesCallerSystems(phase),
                  phase == EnginePhase::Sources || phase == EnginePhase::Observers)
            << engine::PhaseName(phase);
}

TEST(EngineAssembler, WiresPhysicsPosesIntoTheRenderer) {
    std::string error;
    auto e = EngineAssembler(BackendChoice::Headless()).BuildEngine(error);
    ASSERT_TRUE(e) << error;
    // A body drawn between its physics poses: the renderer asks physics, which knows no
    // pose for an object without a body, so the draw matrix is the transform's own.
    engine::GameObject& o = e->CreateObject("plain");
    o.transform.SetPosition({1.f, 2.f, 3.f});
    const engine::Mat4 m = e->FindSystem<engine::RenderSystem>()->DrawMatrix(o);
    // Mat4 is indexed by column first, so m[3] is the translation column: m[3][0] is x and m[3][2]
    // is z.
    EXPECT_FLOAT_EQ(m[3][0], 1.f);
    EXPECT_FLOAT_EQ(m[3][2], 3.f);
}

// The value has to travel through the file: one engine writes it and is destroyed, then a second
// one, built on the same path, reads it back.
TEST(EngineAssembler, KeepsTheSettingsAtThePathChosen) {
    const std::string dir = ::testing::TempDir() + "assembler-store";
    std::filesystem::create_directories(dir);
    const std::string path = engine::SettingsStore::PathInDir(dir);
    {
        std::string error;
        auto e = EngineAssembler(BackendChoice::Headless(path)).BuildEngine(error);
        ASSERT_TRUE(e) << error;
        // 135 differs from the 0 that GetInt is given as its default below, so a key that was not
        // found cannot pass for a saved one.
        e->FindSystem<engine::SettingsStore>()->SetInt("Money", 135);
        // The store is one of the engine's systems, and the frame gives it its turn to write the
        // changed value out.
        e->Frame(1.0 / 60.0);
    }
    std::string error;
    auto e = EngineAssembler(BackendChoice::Headless(path)).BuildEngine(error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->FindSystem<engine::SettingsStore>()->GetInt("Money", 0), 135);
    // With no path the settings do not come from that file, so the same key falls back to the
    // default of 0.
    auto memory = EngineAssembler(BackendChoice::Headless()).BuildEngine(error);
    EXPECT_EQ(memory->FindSystem<engine::SettingsStore>()->GetInt("Money", 0), 0);
}

// `choice` is a function, so each row can begin with a valid choice and alter one field. `because`
// is a fragment that the error must contain, which leaves the rest of the wording free to change.
struct Refusal {
    const char* what;
    std::function<BackendChoice()> choice;
    const char* because;
};

// Every row starts from the plain headless choice, which the other tests build successfully, so
// the one changed field is what causes the refusal.
TEST(EngineAssembler, RefusesAChoiceThatCannotBeMet) {
    const std::vector<Refusal> refusals = {
        {"a GPU with no window",
         [] {
             BackendChoice c = BackendChoice::Headless();
             c.render = BackendChoice::Render::Gles;
             return c;
         },
         "needs a window"},
        {"a settings file with no path",
         [] {
             BackendChoice c = BackendChoice::Headless();
             c.store = BackendChoice::Store::File;
             return c;
         },
         "needs a path"},
#ifndef __EMSCRIPTEN__
        {"a page's canvas on the desktop",
         [] {
             BackendChoice c = BackendChoice::Headless();
             c.window = BackendChoice::Window::Web;
             return c;
         },
         "browser"},
#endif
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // A fresh string for each row keeps an earlier row's message from satisfying the search
        // below.
        std::string error;
        EXPECT_FALSE(EngineAssembler(r.choice()).Build(error));
        EXPECT_NE(error.find(r.because), std::string::npos) << error;
    }
}

// The runtime from the first Build is a temporary that is gone by the end of its line. The second
// call is refused even so, which means the limit belongs to the assembler and not to a runtime
// still being alive.
TEST(EngineAssembler, BuildsOneEngineOnly) {
    EngineAssembler assembler(BackendChoice::Headless());
    std::string error;
    ASSERT_TRUE(assembler.Build(error)) << error;
    EXPECT_FALSE(assembler.Build(error));
    EXPECT_NE(error.find("one engine"), std::string::npos) << error;
}

// Present belongs to the runtime, which BuildEngine does not hand back, so a windowed choice must
// go through Build instead.
TEST(EngineAssembler, HandsAnEngineAloneOnlyWithoutAWindow) {
    std::string error;
    EXPECT_FALSE(EngineAssembler(BackendChoice::Windowed(true)).BuildEngine(error));
    EXPECT_NE(error.find("window"), std::string::npos) << error;
}

}  // namespace
