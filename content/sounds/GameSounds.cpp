#include "content/sounds/GameSounds.h"

#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "content/sounds/CarSounds.h"
#include "content/sounds/FinishSounds.h"
#include "content/sounds/Loudness.h"
#include "content/sounds/MenuSounds.h"

namespace content {

namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

struct Recipe {
    const char* name;
    engine::AudioClipPtr GameSounds::*clip;
    float seconds;
    int rate;
    engine::Signal (*compose)();
};

constexpr int kRate = engine::Signal::kDefaultRate;
constexpr Recipe kRecipes[] = {
    {"engine", &GameSounds::engine, kEngineLoopSeconds, kRate, ComposeEngineLoop},
    {"drift", &GameSounds::drift, kDriftLoopSeconds, kRate, ComposeDriftLoop},
    {"brake", &GameSounds::brake, kBrakeSeconds, kRate, ComposeBrake},
    {"explosion", &GameSounds::explosion, kExplosionSeconds, kRate, ComposeExplosion},
    {"hit", &GameSounds::hit, kHitSeconds, kRate, ComposeHit},
    {"music", &GameSounds::music, kMusicSeconds, kMusicRate, ComposeMenuMusic},
    {"win", &GameSounds::win, kWinSeconds, kRate, ComposeWinJingle},
    {"click", &GameSounds::click, kClickSeconds, kRate, ComposeClick},
    {"cheer", &GameSounds::cheer, kCheerSeconds, kRate, ComposeFinishCheer},
};

GameSounds DeferredSounds() {
    GameSounds s;
    for (const Recipe& r : kRecipes) {
        // The length a signal of that many seconds has, so the clip plays for as long as
        // the composed sound lasts before a sample of it exists.
        const size_t count = engine::Signal(0.f, r.rate).IndexOf(r.seconds);
        auto compose = r.compose;
        s.*r.clip = engine::AudioClip::Deferred(count, r.rate, r.name, [compose] {
            engine::Signal sound = compose();
            return std::move(LevelLoudness(sound).Samples());
        });
    }
    return s;
}

// The clips in three shares, one thread each: the menu music alone takes longer than all
// the others together, so it has a thread to itself.
void ComposeMusic(const GameSounds& s) {
    s.music->Realize();
}

void ComposeJingles(const GameSounds& s) {
    for (auto clip : {s.win, s.click, s.hit, s.cheer}) clip->Realize();
}

void ComposeCar(const GameSounds& s) {
    for (auto clip : {s.engine, s.drift, s.brake, s.explosion}) clip->Realize();
}

constexpr void (*kShares[])(const GameSounds&) = {ComposeMusic, ComposeJingles, ComposeCar};

// Starts every share on a thread of its own; a share that gets no thread is composed
// here and now.
std::vector<std::thread> StartShares(const GameSounds& s) {
    std::vector<std::thread> workers;
    for (auto share : kShares) {
        if (kThreads) {
            try {
                workers.emplace_back(share, std::cref(s));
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

// The process's one set of clips. A run that ends early (a broken level file, a missing
// input script) waits here, at exit, for workers still composing rather than leave them
// running.
struct Composition {
    std::mutex mutex;
    bool started = false;
    GameSounds sounds = DeferredSounds();
    std::vector<std::thread> workers;

    ~Composition() { Join(workers); }
};

Composition& TheComposition() {
    static Composition c;
    return c;
}

}  // namespace

GameSounds ComposeGameSounds() {
    GameSounds s = DeferredSounds();
    std::vector<std::thread> workers = StartShares(s);
    Join(workers);
    return s;
}

void StartComposingGameSounds() {
    Composition& c = TheComposition();
    std::lock_guard lock(c.mutex);
    if (c.started) return;
    c.started = true;
    c.workers = StartShares(c.sounds);
}

const GameSounds& SharedGameSounds() {
    Composition& c = TheComposition();
    std::lock_guard lock(c.mutex);
    Join(c.workers);
    return c.sounds;
}

}  // namespace content
