// Tether: the executable. Reads the command line, builds the engine with the backends the
// run asks for (null twins for --headless, SDL's offscreen surface for --offscreen, a
// window otherwise), registers the game's scenes and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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
#include "engine/runtime/EngineAssembler.h"
#include "engine/runtime/FrameLoop.h"
#include "game/core/Constants.h"

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

/// The levels a run plays: the shipped ones with a --level-file in place of the level
/// played, and the daily track when one is asked for.
struct RunLevels {
    content::LevelSet levels;
    std::shared_ptr<const content::LevelDesc> daily;
    int played = 1;
};

/// The engine a run plays on, with the systems the loop and the outputs talk to.
struct Run {
    std::unique_ptr<engine::EngineRuntime> runtime;
    engine::Engine* engine = nullptr;
    content::RunDirector* director = nullptr;
    content::FlightRecorder* recorder = nullptr;
    engine::AudioSystem* audio = nullptr;
};

/// --print-daily: the track as the game plays it, proven first, so the file replays what
/// was played.
int PrintDaily(int date) {
    content::DailyProof proof(date);
    proof.Run();
    std::fprintf(stderr, "%s\n", proof.Report().c_str());
    std::fwrite(proof.Text().data(), 1, proof.Text().size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

/// A parsed level, or null with the loader's message on standard error.
std::shared_ptr<const content::LevelDesc> Parsed(
    std::variant<content::LevelDesc, content::LoadError> result) {
    if (auto* err = std::get_if<content::LoadError>(&result)) {
        std::fprintf(stderr, "%s\n", err->ToString().c_str());
        return nullptr;
    }
    return std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
}

/// False, with the reason on standard error, when a level cannot be had.
bool LoadLevels(const app::Options& opt, RunLevels& out) {
    std::string error;
    if (!content::LoadShippedLevels(out.levels, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    out.played = opt.level.value_or(1);
    if (!opt.levelFile.empty()) {
        auto level = Parsed(content::LoadLevelFile(opt.levelFile));
        if (!level) return false;
        out.levels.levels[static_cast<size_t>(out.played - 1)] = std::move(level);
    }
    if (opt.daily) {
        content::DailyProof proof(*opt.daily);
        proof.Run();
        std::fprintf(stderr, "%s\n", proof.Report().c_str());
        out.daily = Parsed(content::ParseLevel(proof.Text(), "daily.toml"));
        if (!out.daily) return false;
    }
    return true;
}

/// How the run director drives the run; false, with the reason on standard error, when
/// the scripted input cannot be read.
bool DirectRun(const app::Options& opt, content::RunDirector::Config& run) {
    run.pressStart = opt.FixedFrameTime() || opt.autoplay;  // the built-in driver starts its own races
    run.endOnDialogs = opt.FixedFrameTime();
    run.playLevels = opt.playLevels;
    run.frames = opt.frames;
    run.linger = opt.linger;
    if (!opt.FixedFrameTime()) run.levelTimeLimit = 1e30;  // a player may take all the time they like
    if (opt.inputPath.empty()) return true;
    const auto file = engine::RegularFile::Read(opt.inputPath, content::MAX_SCRIPT_BYTES);
    if (!file.Ok()) {
        std::fprintf(stderr, "tether: cannot read %s: %s\n", opt.inputPath.c_str(), file.reason.c_str());
        return false;
    }
    std::string error;
    if (!content::ParseScriptedInput(file.text, opt.inputPath, run.script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

/// Where the saved progress lives: a level file played without --data-dir leaves the real
/// save alone ("" keeps it in memory).
std::string SettingsPath(const app::Options& opt) {
    if (!opt.dataDir.empty()) return engine::SettingsStore::PathInDir(opt.dataDir);
    if (opt.levelFile.empty()) return engine::SettingsStore::DefaultPath();
    return "";
}

uint64_t Seed(const app::Options& opt) {
    if (opt.seed) return *opt.seed;
    if (opt.FixedFrameTime()) return 1;
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

/// The engine on the backends the command line asks for: null twins for --headless,
/// SDL's offscreen surface for --offscreen, a window otherwise. 0, or the exit code.
int Assemble(const app::Options& opt, const content::RunDirector::Config& config, uint64_t seed, Run& run) {
    const std::string settings = SettingsPath(opt);
    engine::EngineAssembler assembler(opt.headless ? engine::BackendChoice::Headless(settings)
                                                   : engine::BackendChoice::Windowed(opt.offscreen, settings),
                                      seed);
    if (opt.autoplay) assembler.AddSource(std::make_unique<content::Autopilot>());
    run.director = &assembler.AddSource(std::make_unique<content::RunDirector>(config));
    if (!opt.tracePath.empty())
        run.recorder = &assembler.AddObserver(std::make_unique<content::FlightRecorder>());
    std::string error;
    run.runtime = assembler.Build(error);
    if (!run.runtime) {
        std::fprintf(stderr, "tether: %s; try --headless\n", error.c_str());
        return 1;
    }
    run.engine = &run.runtime->GetEngine();
    if (opt.headless) run.engine->FindSystem<engine::RenderSystem>()->SetUnseen(true);
    if (!opt.FixedFrameTime()) run.engine->SetClock(std::make_unique<engine::RealClock>());
    run.audio = run.engine->FindSystem<engine::AudioSystem>();
    return 0;
}

/// Opens the trace and starts the recording; false, with the reason on standard error,
/// when either cannot be written.
bool OpenOutputs(const app::Options& opt, Run& run) {
    if (run.recorder && !run.recorder->Open(opt.tracePath)) {
        std::fprintf(stderr, "tether: cannot write %s\n", opt.tracePath.c_str());
        return false;
    }
    std::string error;
    if (!opt.recordAudioPath.empty() && !run.audio->StartRecording(opt.recordAudioPath, error)) {
        std::fprintf(stderr, "tether: %s\n", error.c_str());
        return false;
    }
    return true;
}

/// The game's scenes on the engine, from Boot.
void StartGame(const app::Options& opt, const RunLevels& levels, uint64_t seed, engine::Engine& e) {
    // A level file is played as its level (1 unless --level says otherwise), whatever level
    // the save holds: otherwise a save at level 3 would quietly play the shipped level 3.
    if (opt.level || !opt.levelFile.empty())
        e.FindSystem<engine::SettingsStore>()->SetOverride(game::Constants::PrefsTags::CURRENT_LEVEL,
                                                           levels.played);
    content::RegisterGameScenes(e, levels.levels, levels.daily ? content::DAILY_SCENE : "");
    if (auto* pilot = e.FindSystem<content::Autopilot>()) {
        pilot->SetLevels(levels.levels);
        pilot->SetJitter(opt.autoplayJitter, seed);
    }
    if (levels.daily) content::RegisterDailyScene(e, levels.daily, *opt.daily);
    e.Scenes().Load("Boot");
}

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

/// Runs frames until the run director or the window ends the run, then writes the
/// outputs and the summary line. The exit code.
int Play(const app::Options& opt, Run& run) {
    engine::Engine& e = *run.engine;
    auto last = std::chrono::steady_clock::now();
    auto frame = [&] {
        double dt = kFixedFrame;
        if (!opt.FixedFrameTime()) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        e.Frame(dt);
        run.runtime->Present();
        return !run.director->Done() && !e.QuitRequested();
    };
    bool written = true;
    auto finish = [&] {
        written = WriteOutputs(e, opt, run.recorder);
        std::printf("%s\n", run.director->Summary(e).c_str());
        std::fflush(stdout);
        std::string error;
        if (run.audio->IsRecording() && !run.audio->FinishRecording(error)) {
            std::fprintf(stderr, "tether: the recording is incomplete: %s\n", error.c_str());
            written = false;
        }
    };
    // In a browser a run on the page never returns from here; a headless one (a child in a
    // worker) runs to its end, and its code reaches whoever called main.
    engine::RunFrameLoop(frame, finish, !opt.headless);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::ParseCommandLine(argc, argv, opt)) return *code;
    if (opt.printDaily) return PrintDaily(*opt.printDaily);
    // Composing the sounds takes about as long as the window and the renderer take to start,
    // so other threads compose them meanwhile; registering the scenes waits for what is left.
    // A run no one hears (headless or offscreen, not recording) never composes them.
    if (!opt.FixedFrameTime() || !opt.recordAudioPath.empty()) content::StartComposingGameSounds();

    RunLevels levels;
    content::RunDirector::Config config;
    if (!LoadLevels(opt, levels) || !DirectRun(opt, config)) return 2;
    const uint64_t seed = Seed(opt);
    Run run;
    if (int code = Assemble(opt, config, seed, run)) return code;
    if (!OpenOutputs(opt, run)) return 2;
    StartGame(opt, levels, seed, *run.engine);
    return Play(opt, run);
}
