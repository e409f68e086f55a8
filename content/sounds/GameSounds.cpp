#include "content/sounds/GameSounds.h"

#include <cmath>
#include <iterator>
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

// The clips in three shares, one thread each: the menu music alone takes longer than all
// the others together, so it has a thread to itself.
enum class Share { Music, Jingles, Car };

struct Recipe {
    const char* name;
    engine::AudioClipPtr GameSounds::*clip;
    float seconds;
    int rate;
    engine::Signal (*compose)();
    Share share;
};

constexpr int kRate = engine::Signal::kDefaultRate;
constexpr Recipe kRecipes[] = {
    {"engine", &GameSounds::engine, kEngineLoopSeconds, kRate, ComposeEngineLoop, Share::Car},
    {"drift", &GameSounds::drift, kDriftLoopSeconds, kRate, ComposeDriftLoop, Share::Car},
    {"brake", &GameSounds::brake, kBrakeSeconds, kRate, ComposeBrake, Share::Car},
    {"explode", &GameSounds::explode, kExplodeSeconds, kRate, ComposeExplode, Share::Car},
    {"hit", &GameSounds::hit, kHitSeconds, kRate, ComposeHit, Share::Jingles},
    {"music", &GameSounds::music, kMusicSeconds, kMusicRate, ComposeMenuMusic, Share::Music},
    {"win", &GameSounds::win, kWinSeconds, kRate, ComposeWinJingle, Share::Jingles},
    {"click", &GameSounds::click, kClickSeconds, kRate, ComposeClick, Share::Jingles},
    {"cheer", &GameSounds::cheer, kCheerSeconds, kRate, ComposeFinishCheer, Share::Jingles},
};
constexpr bool EachClipHasOneRecipe() {
    for (size_t i = 0; i < std::size(kRecipes); ++i)
        for (size_t j = 0; j < i; ++j)
            if (kRecipes[i].clip == kRecipes[j].clip) return false;
    return std::size(kRecipes) * sizeof(engine::AudioClipPtr) == sizeof(GameSounds);
}
static_assert(EachClipHasOneRecipe(), "every clip of GameSounds has one recipe");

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

void ComposeShare(const GameSounds& s, Share share) {
    for (const Recipe& r : kRecipes)
        if (r.share == share) (s.*r.clip)->Realize();
}

constexpr Share kShares[] = {Share::Music, Share::Jingles, Share::Car};

// Starts every share on a thread of its own; a share that gets no thread is composed
// here and now.
std::vector<std::thread> StartShares(const GameSounds& s) {
    std::vector<std::thread> workers;
    for (auto share : kShares) {
        if (kThreads) {
            try {
                workers.emplace_back(ComposeShare, std::cref(s), share);
                continue;
            } catch (const std::system_error&) {
            }
        }
        ComposeShare(s, share);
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

CarSounds CarSoundsOf(const GameSounds& sounds) {
    return CarSounds{
        .engine = sounds.engine,
        .drift = sounds.drift,
        .brake = sounds.brake,
        .explode = sounds.explode,
        .hit = sounds.hit,
    };
}

std::vector<engine::AudioClipPtr> AllClips(const GameSounds& sounds) {
    std::vector<engine::AudioClipPtr> clips;
    for (const Recipe& r : kRecipes) clips.push_back(sounds.*r.clip);
    return clips;
}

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
