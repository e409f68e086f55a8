#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/run/ScriptedInput.h"
#include "engine/core/System.h"

namespace content {

/// How a run ends.
enum class RunResult { None, Finished, Crashed, Timeout };

/// Runs the game for the command line: presses the start button as soon as the start
/// screen shows (runs without a window), plays scripted presses, presses continue after
/// a finish and restart after a crash when several levels are to be played, and decides
/// when the run ends. Add it after the input queue and before the interface toolkit.
class RunDirector : public engine::System {
public:
    struct Config {
        bool pressStart = false;            ///< press the start button by itself (also in a window)
        bool endOnDialogs = false;          ///< end the run when a finish or lose dialog shows
        int playLevels = 0;                 ///< 0: end at the first finish or crash
        std::optional<long long> frames;    ///< stop after this many frames
        std::vector<ScriptedPress> script;  ///< frames counted from the start press
        double levelTimeLimit = 300.0;      ///< game seconds on one level, restarts included
        double linger = 0.0;                ///< seconds the run goes on after its end, for the aftermath
    };
    explicit RunDirector(Config config) : _config(std::move(config)) {}

    void BeginFrame(engine::Engine& engine) override;
    void EndFrame(engine::Engine& engine) override;

    /// The run has ended and its aftermath (Config::linger) has played out.
    bool Done() const { return _result != RunResult::None && _lingered >= _config.linger; }
    RunResult Result() const { return _result; }
    /// The summary line: "result: finished level=N coins=C time=S" (+ levels and crashes).
    std::string Summary(engine::Engine& engine) const;

private:
    void ClickIn(engine::Engine& engine, const char* panelTag);
    void PressStart(engine::Engine& engine);
    /// Frames the first start press waits for the keys scripted before it.
    long long LeadFrames() const;
    void End(RunResult r) {
        if (_result == RunResult::None) _result = r;
    }

    Config _config;
    RunResult _result = RunResult::None;
    double _lingered = 0.0;  // seconds since the run ended
    long long _frames = 0;
    long long _startFrame = -1;   // frame of the latest start press
    long long _screenFrame = -1;  // frame the first start screen showed
    bool _ledIn = false;          // the keys before the first start press are played
    size_t _nextScripted = 0;
    int _level = 0;  // level of the active scene
    double _levelTime = 0.0;
    int _finished = 0;
    int _crashes = 0;
    bool _waitingOnScreen = false;  // a button was pressed; wait for its scene to change
    int _loadsSeen = 0;
};

}  // namespace content
