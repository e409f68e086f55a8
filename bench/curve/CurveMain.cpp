// tether_curve LEVEL [FILE]: the press and release windows of every turn of a shipped level, found
// by playing it headless with the bots left out, so the track alone decides. The built-in
// driver plays every move exactly except one, which it makes a whole number of frames early
// or late; the windows are the spans of frames around the exact move that still get the car
// through the turn (through the next turn too, or to the finish). The race is played once;
// at each turn a copy of the process (fork) tries every timing from that moment on. FILE,
// when given, is played as level LEVEL in place of the shipped one.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "content/level/LevelLoader.h"
#include "content/level/TrackBuilder.h"
#include "content/run/Autopilot.h"
#include "content/run/RunDirector.h"
#include "content/scene/GameScenes.h"
#include "content/scene/LevelScene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/EngineAssembler.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxOffset = 150;       // frames either way: 2.5 s
constexpr int kFramesAfterNext = 60;  // the car must stay whole a second past the next turn
constexpr long long kMaxFrames = 60LL * 120;

struct Game {
    std::unique_ptr<engine::Engine> engine;
    content::Autopilot* pilot = nullptr;
    content::RunDirector* director = nullptr;
};

Game MakeGame(const content::LevelSet& levels, int level) {
    Game g;
    engine::EngineAssembler assembler(engine::BackendChoice::Headless(), 1);
    g.pilot = &assembler.AddSource(std::make_unique<content::Autopilot>());
    content::RunDirector::Config run;
    run.pressStart = true;
    run.endOnDialogs = true;
    g.director = &assembler.AddSource(std::make_unique<content::RunDirector>(run));
    std::string error;  // null services always start
    g.engine = assembler.BuildEngine(error);
    if (auto* store = g.engine->FindSystem<engine::SettingsStore>())
        store->SetOverride(game::Constants::PrefsTags::CURRENT_LEVEL, level);
    content::RegisterGameScenes(*g.engine, levels);
    g.pilot->SetLevels(levels);
    g.engine->Scenes().Load("Boot");
    return g;
}

bool Racing() {
    game::GameManager* gm = game::GameManager::Instance;
    return gm && (gm->isGamePlaying || gm->isHintEnable);
}

// In a copy of the process: play on with one move off by `frames`; exit 0 when the car gets
// through turn `corner`, 1 when it does not.
[[noreturn]] void PlayTrial(Game& g, int corner, bool release, int frames, int corners) {
    alarm(60);  // a copy that hangs counts as a failure
    g.pilot->SetTrial({corner, release, frames});
    long long after = -1;
    for (long long f = 0; f < kMaxFrames; ++f) {
        g.engine->Frame(kFrame);
        if (g.director->Result() == content::RunResult::Finished) _exit(0);
        if (g.director->Result() != content::RunResult::None) _exit(1);
        if (after < 0 && corner + 1 < corners && g.pilot->LastReleasedCorner() >= corner + 1) after = f;
        if (after >= 0 && f - after >= kFramesAfterNext) _exit(0);
    }
    _exit(1);
}

bool Through(Game& g, int corner, bool release, int frames, int corners) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) PlayTrial(g, corner, release, frames, corners);
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Window {
    int early = 0, late = 0;  // frames of the first and last offsets that get through
    bool any = false;
    bool open = false;  // no edge found within the search
    int Frames() const { return any ? late - early + 1 : 0; }
    double Ms() const { return Frames() * 1000.0 * kFrame; }
};

Window Sweep(Game& g, int corner, bool release, int corners) {
    Window w;
    if (!Through(g, corner, release, 0, corners)) return w;
    w.any = true;
    while (w.late < kMaxOffset && Through(g, corner, release, w.late + 1, corners)) ++w.late;
    while (w.early > -kMaxOffset && Through(g, corner, release, w.early - 1, corners)) --w.early;
    w.open = w.late >= kMaxOffset || w.early <= -kMaxOffset;
    return w;
}

// Turns whose press the race waits for: a sling hint pauses the car before them.
std::vector<bool> HintedTurns(const content::LevelDesc& desc, const content::TrackLayout& layout) {
    std::vector<bool> hinted;
    float previousEnd = 0.f;
    for (const auto& road : layout.road) {
        if (!content::IsTurn(road.kind)) continue;
        bool paused = false;
        for (const auto& hint : desc.hints) {
            if (hint.kind != content::LevelDesc::HintKind::Sling) continue;
            for (const auto& r : layout.road) {
                if (r.pieceIndex != hint.piece) continue;
                const float d = r.startDistance + hint.offset;
                paused = paused || (d > previousEnd && d <= road.startDistance);
            }
        }
        hinted.push_back(paused);
        previousEnd = road.endDistance;
    }
    return hinted;
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc == 2 || argc == 3 ? std::atoi(argv[1]) : 0;
    if (level < 1 || level > 6) {
        std::fprintf(stderr, "usage: tether_curve LEVEL [FILE]  (LEVEL 1-6; FILE played in its place)\n");
        return 2;
    }
    content::LevelSet levels;
    std::string error;
    if (!content::LoadShippedLevels(levels, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (argc == 3) {
        auto result = content::LoadLevelFile(argv[2]);
        if (std::holds_alternative<content::LoadError>(result)) {
            std::fprintf(stderr, "%s\n", std::get<content::LoadError>(result).ToString().c_str());
            return 2;
        }
        levels.levels[static_cast<size_t>(level - 1)] =
            std::make_shared<const content::LevelDesc>(std::get<content::LevelDesc>(std::move(result)));
    }
    // The track alone: no bots, and so no push hint (there would be nothing to push).
    content::LevelDesc desc = *levels.levels[static_cast<size_t>(level - 1)];
    desc.bots.clear();
    std::erase_if(desc.hints, [](const auto& h) { return h.kind == content::LevelDesc::HintKind::Push; });
    levels.levels[static_cast<size_t>(level - 1)] = std::make_shared<const content::LevelDesc>(desc);
    const content::TrackLayout layout = content::BuildTrackLayout(desc);
    const std::vector<content::CornerInfo> turns = content::CornersOf(desc, layout);
    const std::vector<bool> hinted = HintedTurns(desc, layout);
    const int corners = static_cast<int>(turns.size());

    Game g = MakeGame(levels, level);
    Window narrowPress, narrowRelease;
    int narrowPressAt = -1, narrowReleaseAt = -1;
    for (int k = 0; k < corners; ++k) {
        // Play on exactly up to the moment the turn before has been let go of.
        for (long long f = 0; f < kMaxFrames; ++f) {
            if (Racing() && g.pilot->LastReleasedCorner() >= k - 1) break;
            g.engine->Frame(kFrame);
            if (g.director->Result() != content::RunResult::None) {
                std::fprintf(stderr, "level %d: the exact run ended before turn %d\n", level, k + 1);
                return 1;
            }
        }
        const Window press = hinted[static_cast<size_t>(k)] ? Window{} : Sweep(g, k, false, corners);
        const Window release = Sweep(g, k, true, corners);
        const auto& t = turns[static_cast<size_t>(k)];
        std::string pressText = hinted[static_cast<size_t>(k)]
                                    ? "hint pause"
                                    : std::to_string(static_cast<int>(press.Ms() + 0.5)) + " ms";
        std::printf("level %d turn %2d  %-5s %3.0f°  press %-10s (%+d..%+d)  release %4.0f ms (%+d..%+d)%s\n",
                    level, k + 1, t.side > 0 ? "right" : "left", t.degrees, pressText.c_str(), press.early,
                    press.late, release.Ms(), release.early, release.late,
                    press.open || release.open ? "  (open-ended)" : "");
        if (!hinted[static_cast<size_t>(k)] && (narrowPressAt < 0 || press.Frames() < narrowPress.Frames()))
            narrowPress = press, narrowPressAt = k;
        if (narrowReleaseAt < 0 || release.Frames() < narrowRelease.Frames())
            narrowRelease = release, narrowReleaseAt = k;
    }
    std::printf("narrowest level=%d turns=%d press_ms=%.0f press_turn=%d release_ms=%.0f release_turn=%d\n",
                level, corners, narrowPress.Ms(), narrowPressAt + 1, narrowRelease.Ms(), narrowReleaseAt + 1);
    return 0;
}
