// The game listened to through its own recorder (--record-audio): the race is in stereo
// and never clips, the finish line's wait is filled, the lose card is quiet, the start
// screen's music sits near the race, a hidden window goes silent, a recording changes
// nothing in the run and repeats byte for byte, and runs no one hears never compose a
// sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/level/LevelLoader.h"
#include "content/scene/GameScenes.h"
#include "content/scene/Screens.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/sdl/SdlEventInjector.h"
#include "engine/runtime/EngineAssembler.h"
#include "tests/audio/WavAnalysis.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/TempDir.h"
#include "tests/e2e/TetherProcess.h"
#include "tests/e2e/Trace.h"

using namespace tether::test;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Recorded {
    TetherProcess::Result run;
    Stereo sound;
    Trace trace;
    double startTime = -1.0;   // the start button: the race begins
    double finishTime = -1.0;  // the crossing of the finish line (confetti)
    double dialogTime = -1.0;  // the finish dialog and its jingle
    double crashTime = -1.0;   // the lose dialog
};

Recorded Record(std::vector<std::string> args) {
    TempDir dir;
    args.insert(args.end(), {"--headless", "--data-dir", dir.Path(), "--trace", dir.File("trace"),
                             "--record-audio", dir.File("mix.wav")});
    Recorded r;
    r.run = TetherProcess::Run(args);
    r.sound = LoadWav(dir.File("mix.wav"));
    r.trace = Trace::Load(dir.File("trace"));
    for (const JsonValue& line : r.trace.lines) {
        const double t = line["time"].number;
        if (r.startTime < 0 && line["playing"].boolean) r.startTime = t;
        for (const JsonValue& ev : line["events"].items) {
            if (ev.text == "showCrackers" && r.finishTime < 0) r.finishTime = t;
            if (ev.text == "showFinishDialog" && r.dialogTime < 0) r.dialogTime = t;
            if (ev.text == "showLoseDialog" && r.crashTime < 0) r.crashTime = t;
        }
    }
    return r;
}

const std::vector<std::string> kLevel4 = {"--autoplay", "--level", "4", "--seed", "3"};

double BandDb(const std::vector<float>& x, int rate, size_t from, size_t to) {
    // The filters settle on the half second before the window.
    const size_t lead = std::min(from, static_cast<size_t>(rate / 2));
    const std::vector<float> part(x.begin() + static_cast<long>(from - lead),
                                  x.begin() + static_cast<long>(to));
    const std::vector<float> band = Band(part, rate, 1500.f, 4000.f);
    return RmsDb(band, lead, band.size());
}

}  // namespace

TEST(RecordedRun, TheRaceIsInStereoNeverClipsAndTheFinishIsFilled) {
    // A second more after the finish dialog: the jingle, and the dialog's event in the trace.
    std::vector<std::string> args = kLevel4;
    args.insert(args.end(), {"--linger", "1"});
    const Recorded r = Record(args);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.run.Outcome(), "finished") << r.run.out;
    ASSERT_EQ(r.sound.error, "");
    ASSERT_EQ(r.trace.error, "");
    EXPECT_EQ(r.sound.rate, 44100);
    ASSERT_GT(r.startTime, 0.0);
    ASSERT_GT(r.finishTime, r.startTime + 10.0);
    ASSERT_GT(r.dialogTime, r.finishTime + 1.0);
    // The recording lasts as long as the run, in step with the fixed frame time.
    EXPECT_NEAR(static_cast<double>(r.sound.Frames()) / 44100.0, std::stod(r.run.Summary("time")), 0.05);
    EXPECT_EQ(r.sound.clipped, 0u);

    const size_t raceFrom = r.sound.At(r.startTime + 1.0), raceTo = r.sound.At(r.finishTime);
    const double race = RmsDb(r.sound, raceFrom, raceTo);
    EXPECT_GT(race, -50.0) << "the race is heard";
    EXPECT_LT(Correlation(r.sound, raceFrom, raceTo), 0.99) << "left and right are the same mix";

    // Between the crossing and the jingle no half second is dead air, and the whole wait
    // sits within 10 dB of the race.
    const double wait = RmsDb(r.sound, r.sound.At(r.finishTime + 0.1), r.sound.At(r.dialogTime));
    EXPECT_GT(wait, race - 10.0) << "race " << race;
    for (double t = r.finishTime + 0.1; t + 0.5 <= r.dialogTime; t += 0.5) {
        SCOPED_TRACE(t);
        EXPECT_GT(RmsDb(r.sound, r.sound.At(t), r.sound.At(t + 0.5)), -60.0);
    }
}

TEST(RecordedRun, RecordingChangesNothingInTheRunAndRepeatsByteForByte) {
    const std::vector<std::string> args = {"--autoplay", "--level", "4", "--seed", "3", "--frames", "900"};
    TempDir dir;
    std::vector<std::string> plain = args;
    plain.insert(plain.end(), {"--headless", "--data-dir", dir.Path(), "--trace", dir.File("plain")});
    const auto unrecorded = TetherProcess::Run(plain);
    ASSERT_EQ(unrecorded.exitCode, 0) << unrecorded.err;
    std::vector<std::string> files;
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> rec = args;
        files.push_back(dir.File("mix" + std::to_string(i) + ".wav"));
        rec.insert(rec.end(), {"--headless", "--data-dir", dir.Path(), "--trace",
                               dir.File("rec" + std::to_string(i)), "--record-audio", files.back()});
        const auto run = TetherProcess::Run(rec);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, unrecorded.out);
    }
    EXPECT_EQ(ReadText(dir.File("rec0")), ReadText(dir.File("plain")));
    const std::string first = ReadText(files[0]);
    EXPECT_EQ(first.size(), 44u + 4u * 735u * 900u);
    EXPECT_TRUE(first == ReadText(files[1])) << "two recordings of one run differ";
}

TEST(RecordedRun, TheLoseCardIsQuietInTheScreechBand) {
    // No input: the player drives into the first wall while the bots swing round the
    // first corner, and the lose card stays up for five seconds.
    const Recorded r = Record({"--level", "4", "--seed", "3", "--linger", "5"});
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.run.Outcome(), "crashed") << r.run.out;
    ASSERT_EQ(r.sound.error, "");
    ASSERT_GT(r.crashTime, 0.0);
    const size_t n = r.sound.Frames();
    ASSERT_GT(n, 44100u * 4);
    EXPECT_EQ(r.sound.clipped, 0u);
    // The crash is heard ...
    EXPECT_GT(RmsDb(r.sound, r.sound.At(r.crashTime - 0.1), r.sound.At(r.crashTime + 0.5)), -40.0);
    // ... and over the last three seconds no tyre screams, nor anything else up there.
    for (const std::vector<float>* channel : {&r.sound.left, &r.sound.right})
        EXPECT_LT(BandDb(*channel, r.sound.rate, n - 3 * 44100, n), -45.0);
}

TEST(RecordedRun, TheStartScreensMusicSitsNearTheRace) {
    const Recorded race = Record(kLevel4);
    ASSERT_EQ(race.sound.error, "");
    const double raceDb =
        RmsDb(race.sound, race.sound.At(race.startTime + 1.0), race.sound.At(race.finishTime));

    TempDir dir;
    GameHarness game(GameHarness::Options{});
    auto* audio = game.Engine().FindSystem<engine::AudioSystem>();
    ASSERT_TRUE(audio);
    std::string error;
    ASSERT_TRUE(audio->StartRecording(dir.File("start.wav"), error)) << error;
    ASSERT_TRUE(game.RunUntilShowing(content::Screens::START_PANEL_TAG));
    const double shown = game.Engine().GetTime().RealTime();
    game.Run(150);  // two and a half seconds, no input
    ASSERT_TRUE(audio->FinishRecording(error)) << error;
    const Stereo start = LoadWav(dir.File("start.wav"));
    ASSERT_EQ(start.error, "");
    const double music = RmsDb(start, start.At(shown), start.Frames());
    EXPECT_NEAR(music, raceDb, 20.0);
    EXPECT_EQ(start.clipped, 0u);
}

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    bool exitTwo;  // refused before the run, else reported after it
    const char* inMessage;
};

TEST(RecordAudioOption, BadTargetsAreReported) {
    const OptionCase cases[] = {
        {"missing folder",
         {"--headless", "--record-audio", "/nonexistent-dir/a.wav"},
         true,
         "/nonexistent-dir/a.wav"},
        {"a window", {"--record-audio", "a.wav"}, true, "--record-audio"},
        {"full disk", {"--headless", "--frames", "120", "--record-audio", "/dev/full"}, false, "/dev/full"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", dir.Path()});
        const auto run = TetherProcess::Run(args);
        EXPECT_NE(run.exitCode, 0);
        if (c.exitTwo) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.Outcome(), "") << "the run went ahead";
        }
        EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    }
}

TEST(SilentRuns, NeverComposeTheSounds) {
    GameHarness::Options options;
    options.autopilot = true;
    GameHarness game(options);
    ASSERT_TRUE(game.RunUntilShowing(content::Screens::START_PANEL_TAG));
    ASSERT_TRUE(game.ClickIn(content::Screens::START_PANEL_TAG));
    game.Run(600);  // engines, drifts, a crash or two: every kind of car sound is played
    const content::GameSounds& s = content::SharedGameSounds();
    for (const engine::AudioClipPtr& clip : content::AllClips(s)) {
        SCOPED_TRACE(clip->Name());
        EXPECT_FALSE(clip->IsRealized());
        EXPECT_GT(clip->Length(), 0.f);
    }
}

// A real window (SDL's offscreen driver) hidden by the window system: the mix goes
// silent and game time stops in the same frame, and both come back when it is shown.
TEST(HiddenWindow, SilencesTheMixAndStopsTime) {
    GameHarness::ResetGlobals();
    std::string error;
    auto rt = engine::EngineAssembler(engine::BackendChoice::Windowed(true), 1).Build(error);
    ASSERT_TRUE(rt) << error;
    engine::Engine& e = rt->GetEngine();
    auto* audio = e.FindSystem<engine::AudioSystem>();
    ASSERT_TRUE(audio);
    TempDir dir;
    ASSERT_TRUE(audio->StartRecording(dir.File("hidden.wav"), error)) << error;
    content::LevelSet levels;
    ASSERT_TRUE(content::LoadShippedLevels(levels, error)) << error;
    content::RegisterGameScenes(e, levels);
    e.Scenes().Load("Boot");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    };
    for (int i = 0; i < 600 && !e.FindWithTag(content::Screens::START_PANEL_TAG); ++i) frames(1);
    ASSERT_TRUE(e.FindWithTag(content::Screens::START_PANEL_TAG));
    frames(60);  // the start screen's music plays
    using Inject = engine::SdlEventInjector;
    const double hiddenAt = e.GetTime().RealTime();
    Inject::PushWindow(Inject::WindowChange::Minimized);
    frames(1);
    EXPECT_TRUE(audio->IsPaused());
    EXPECT_EQ(e.GetTime().TimeScale(), 0.f);
    frames(60);
    const double shownAt = e.GetTime().RealTime();
    Inject::PushWindow(Inject::WindowChange::Restored);
    frames(1);
    EXPECT_FALSE(audio->IsPaused());
    EXPECT_EQ(e.GetTime().TimeScale(), 1.f);
    frames(60);
    ASSERT_TRUE(audio->FinishRecording(error)) << error;
    rt.reset();
    GameHarness::ResetGlobals();

    const Stereo rec = LoadWav(dir.File("hidden.wav"));
    ASSERT_EQ(rec.error, "");
    const double before = RmsDb(rec, rec.At(hiddenAt - 0.5), rec.At(hiddenAt));
    const double hidden = RmsDb(rec, rec.At(hiddenAt + 2 * kFrame), rec.At(shownAt));
    const double after = RmsDb(rec, rec.At(shownAt + 2 * kFrame), rec.Frames());
    EXPECT_GT(before, -60.0) << "the music played before";
    EXPECT_LT(hidden, -90.0);
    EXPECT_NEAR(after, before, 6.0);
}
