#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/ChildProcess.h"

namespace content {

/// Proves the day's track before the game offers it: the level checker must accept the
/// candidate, and the built-in driver must finish it, bots and all, once with exact timing
/// and once with human timing (100 ms either way). Each drive runs headless in a child
/// process (in a browser, a Web Worker running a second instance of the game's module), so
/// it cannot touch this game's state (the game manager, the sound manager and the event hub
/// are process-wide). A candidate that fails makes way for the next one; after
/// DailyTrack::MAX_CANDIDATES the shipped fallback level is played. Where there are no
/// child processes at all the fallback is played at once, unproven but shipped.
class DailyProof {
public:
    static constexpr int JITTER_MS = 100;

    /// `program` runs the drives; by default this program itself.
    explicit DailyProof(int date, std::string program = engine::ChildProcess::SelfPath());
    ~DailyProof();

    /// Moves the proof on without blocking: reads a drive that ended, starts the next.
    /// Call it each frame; true once it is done.
    bool Step();
    /// Runs the whole proof, blocking. A browser cannot block for its workers: there each
    /// drive fails, and the fallback is played (the page proves with Step, between frames).
    void Run();
    bool Done() const { return _done; }

    /// The level file to play: the first proven candidate, or the fallback's.
    const std::string& Text() const { return _text; }
    /// The proven candidate (0 first), or -1 for the fallback.
    int Candidate() const { return _proven; }
    int Date() const { return _date; }
    /// Wall-clock seconds the proof took.
    double Seconds() const;
    /// One line: the date, the candidate played and how long the proof took.
    std::string Report() const;

private:
    bool StartDrive();
    void NextCandidate();

    int _date;
    std::string _program;
    std::string _dir;
    int _candidate = -1;
    int _drive = 0;  // 0: exact timing, 1: with the jitter
    int _proven = -1;
    bool _done = false;
    std::string _text;
    std::string _failures;  // why the candidates before the played one were dropped
    std::unique_ptr<engine::ChildProcess> _child;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _end;
};

}  // namespace content
