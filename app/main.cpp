// Tether: the executable. Reads the command line, builds the engine with the backends the
// run asks for (null twins for --headless, SDL's offscreen surface for --offscreen, a
// window otherwise), registers the game's scenes and runs the frame loop.
#include <chrono>
#include <cstdio>

#include "app/CommandLine.h"
#include "content/level/LevelLoader.h"
#include "content/run/Autopilot.h"
#include "content/run/DailyProof.h"
#include "content/run/FlightRecorder.h"
#include "content/run/RunDirector.h"
#include "content/scene/GameScenes.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Headless.h"
#include "engine/runtime/Windowed.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebMainLoop.h"
#endif
#include "game/core/Constants.h"

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

/// Writes the screenshot and closes the trace; false when either could not be written,
/// with the reason on standard error.
bool WriteOutputs(engine::Engine& e, const app::Options& opt, content::FlightRecorder* recorder) {
    bool ok = true;
    if (!opt.screenshotPath.empty()) {
        auto* render = e.FindSystem<engine::RenderSystem>();
        std::string why;
        if (opt.headless) {
            std::fprintf(stderr, "tether: no screenshot written (a headless run draws nothing)\n");
        } else if (!render || !render->Screenshot(opt.screenshotPath, &why)) {
            std::fprintf(stderr, "tether: could not write the screenshot %s: %s\n",
                         opt.screenshotPath.c_str(), why.c_str());
            ok = false;
        }
    }
    if (recorder && !recorder->Close()) {
        std::fprintf(stderr, "tether: could not write the trace %s: %s\n", opt.tracePath.c_str(),
                     recorder->WriteError().c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::ParseCommandLine(argc, argv, opt)) return *code;
    if (opt.printDaily) {
        // The track as the game plays it: proven first, so the file replays what was played.
        content::DailyProof proof(*opt.printDaily);
        proof.Run();
        std::fprintf(stderr, "%s\n", proof.Report().c_str());
        std::fwrite(proof.Text().data(), 1, proof.Text().size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Composing the sounds takes about as long as the window and the renderer take to start,
    // so other threads compose them meanwhile; registering the scenes waits for what is left.
    // A run no one hears (headless or offscreen, not recording) never composes them.
    if (!opt.FixedFrameTime() || !opt.recordAudioPath.empty()) content::StartComposingGameSounds();

    content::LevelSet levels;
    std::string error;
    if (!content::LoadShippedLevels(levels, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int levelPlayed = opt.level.value_or(1);
    if (!opt.levelFile.empty()) {
        auto result = content::LoadLevelFile(opt.levelFile);
        if (auto* err = std::get_if<content::LoadError>(&result)) {
            std::fprintf(stderr, "%s\n", err->ToString().c_str());
            return 2;
        }
        levels.levels[static_cast<size_t>(levelPlayed - 1)] =
            std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
    }

    std::shared_ptr<const content::LevelDesc> daily;
    if (opt.daily) {
        content::DailyProof proof(*opt.daily);
        proof.Run();
        std::fprintf(stderr, "%s\n", proof.Report().c_str());
        auto result = content::ParseLevel(proof.Text(), "daily.toml");
        if (auto* err = std::get_if<content::LoadError>(&result)) {
            std::fprintf(stderr, "%s\n", err->ToString().c_str());
            return 2;
        }
        daily = std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
    }

    content::RunDirector::Config run;
    run.pressStart = opt.FixedFrameTime() || opt.autoplay;  // the built-in driver starts its own races
    run.endOnDialogs = opt.FixedFrameTime();
    run.playLevels = opt.playLevels;
    run.frames = opt.frames;
    run.linger = opt.linger;
    if (!opt.inputPath.empty()) {
        const auto file = engine::RegularFile::Read(opt.inputPath, content::MAX_SCRIPT_BYTES);
        if (!file.Ok()) {
            std::fprintf(stderr, "tether: cannot read %s: %s\n", opt.inputPath.c_str(), file.reason.c_str());
            return 2;
        }
        if (!content::ParseScriptedInput(file.text, opt.inputPath, run.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if (!opt.FixedFrameTime()) run.levelTimeLimit = 1e30;  // a player may take all the time they like

    // Where the saved progress lives: a level file played without --data-dir leaves the real save alone.
    std::string settingsPath;
    if (!opt.dataDir.empty())
        settingsPath = engine::SettingsStore::PathInDir(opt.dataDir);
    else if (opt.levelFile.empty())
        settingsPath = engine::SettingsStore::DefaultPath();

    const uint64_t seed = opt.seed.value_or(
        opt.FixedFrameTime()
            ? 1u
            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    std::unique_ptr<engine::WindowedRuntime> windowed;
    std::unique_ptr<engine::Engine> headless;
    engine::Engine* e = nullptr;
    auto addInputSources = [&](engine::Engine& en) -> content::RunDirector& {
        if (opt.autoplay) {
            auto& pilot = en.AddSystem(std::make_unique<content::Autopilot>());
            (void)pilot;
        }
        return en.AddSystem(std::make_unique<content::RunDirector>(run));
    };
    content::RunDirector* director = nullptr;
    if (opt.headless) {
        headless = std::make_unique<engine::Engine>(seed);
        engine::AddHeadlessInputSystems(*headless);
        director = &addInputSources(*headless);
        engine::AddHeadlessWorldSystems(*headless, settingsPath);
        if (auto* render = headless->FindSystem<engine::RenderSystem>()) render->SetUnseen(true);
        e = headless.get();
    } else {
        windowed = engine::MakeWindowedRuntime(opt.offscreen, seed);
        if (!windowed) {
            std::fprintf(stderr, "tether: no graphics context could be created; try --headless\n");
            return 1;
        }
        director = &addInputSources(*windowed->engine);
        if (!engine::AddWindowedWorldSystems(*windowed, settingsPath)) {
            std::fprintf(stderr, "tether: the renderer could not start; try --headless\n");
            return 1;
        }
        e = windowed->engine.get();
        if (!opt.offscreen) e->SetClock(std::make_unique<engine::RealClock>());
    }

    content::FlightRecorder* recorder = nullptr;
    if (!opt.tracePath.empty()) {
        recorder = &e->AddSystem(std::make_unique<content::FlightRecorder>());
        if (!recorder->Open(opt.tracePath)) {
            std::fprintf(stderr, "tether: cannot write %s\n", opt.tracePath.c_str());
            return 2;
        }
    }
    engine::AudioSystem* audio = e->FindSystem<engine::AudioSystem>();
    if (!opt.recordAudioPath.empty()) {
        if (!audio || !audio->StartRecording(opt.recordAudioPath, error)) {
            std::fprintf(stderr, "tether: %s\n", audio ? error.c_str() : "no audio to record");
            return 2;
        }
    }
    // A level file is played as its level (1 unless --level says otherwise), whatever level
    // the save holds: otherwise a save at level 3 would quietly play the shipped level 3.
    if (opt.level || !opt.levelFile.empty()) {
        if (auto* store = e->FindSystem<engine::SettingsStore>())
            store->SetOverride(game::Constants::PrefsTags::CURRENT_LEVEL, levelPlayed);
    }

    content::RegisterGameScenes(*e, levels, daily ? content::DAILY_SCENE : "");
    if (opt.autoplay) {
        if (auto* pilot = e->FindSystem<content::Autopilot>()) {
            pilot->SetLevels(levels);
            pilot->SetJitter(opt.autoplayJitter, seed);
        }
    }
    if (daily) content::RegisterDailyScene(*e, daily, *opt.daily);
    e->Scenes().Load("Boot");

    auto last = std::chrono::steady_clock::now();
    auto frame = [&] {
        double dt = kFixedFrame;
        if (!opt.FixedFrameTime()) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        e->Frame(dt);
        if (windowed) engine::PresentFrame(*windowed);
        return !director->Done() && !e->QuitRequested();
    };
    bool written = true;
    auto finish = [&] {
        written = WriteOutputs(*e, opt, recorder);
        std::printf("%s\n", director->Summary(*e).c_str());
        std::fflush(stdout);
        if (audio && audio->IsRecording() && !audio->FinishRecording(error)) {
            std::fprintf(stderr, "tether: the recording is incomplete: %s\n", error.c_str());
            written = false;
        }
    };
#ifdef __EMSCRIPTEN__
    // A page cannot loop by itself: the browser calls `frame` once per display frame. A
    // headless run (a child in a worker) draws nothing and waits for no display: it runs
    // to its end below, and its code reaches whoever called main.
    if (!opt.headless) engine::WebMainLoop::Run(frame, [&] { finish(); });
#endif
    while (frame()) {
    }
    finish();
    return written ? 0 : 1;
}
