#include "content/sounds/GameSounds.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "content/sounds/CarSounds.h"
#include "content/sounds/MenuSounds.h"

namespace content {

namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

// The clips in three shares, one thread each: the menu music alone takes longer than all
// the others together, so it has a thread to itself. Each share writes only its own fields.
void ComposeMusic(GameSounds& s) {
    s.music = ComposeMenuMusic().ToClip("music");
}

void ComposeJingles(GameSounds& s) {
    s.win = ComposeWinJingle().ToClip("win");
    s.click = ComposeClick().ToClip("click");
    s.hit = ComposeHit().ToClip("hit");
}

void ComposeCar(GameSounds& s) {
    s.engine = ComposeEngineLoop().ToClip("engine");
    s.drift = ComposeDriftLoop().ToClip("drift");
    s.brake = ComposeBrake().ToClip("brake");
    s.explosion = ComposeExplosion().ToClip("explosion");
}

constexpr void (*kShares[])(GameSounds&) = {ComposeMusic, ComposeJingles, ComposeCar};

// Starts every share on a thread of its own; a share that gets no thread is composed
// here and now.
std::vector<std::thread> StartShares(GameSounds& s) {
    std::vector<std::thread> workers;
    for (auto share : kShares) {
        if (kThreads) {
            try {
                workers.emplace_back(share, std::ref(s));
                continue;
            } catch (const std::system_error&) {
            }
        }
        share(s);
    }
    return workers;
}

void Join(std::vector<std::thread>& workers) {
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
    workers.clear();
}

// The process's one composition. A run that ends early (a broken level file, a missing
// input script) waits here, at exit, for workers still composing rather than leave them
// running.
struct Composition {
    std::mutex mutex;
    bool started = false;
    GameSounds sounds;
    std::vector<std::thread> workers;

    ~Composition() { Join(workers); }
};

Composition& TheComposition() {
    static Composition c;
    return c;
}

}  // namespace

GameSounds ComposeGameSounds() {
    GameSounds s;
    std::vector<std::thread> workers = StartShares(s);
    Join(workers);
    return s;
}

void StartComposingGameSounds() {
    if (!kThreads) return;
    Composition& c = TheComposition();
    std::lock_guard lock(c.mutex);
    if (c.started) return;
    c.started = true;
    c.workers = StartShares(c.sounds);
}

const GameSounds& SharedGameSounds() {
    Composition& c = TheComposition();
    std::lock_guard lock(c.mutex);
    if (!c.started) {
        c.started = true;
        c.workers = StartShares(c.sounds);
    }
    Join(c.workers);
    return c.sounds;
}

}  // namespace content
