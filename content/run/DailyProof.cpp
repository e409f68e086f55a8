/*
 * Tries the day's generated tracks in turn until the level parser accepts one and the built-in
 * driver finishes it twice, and falls back to a shipped level when the candidates run out. The
 * constructor starts the first drive in a child process; each Step polls that child and, once it
 * has ended, starts the second drive, settles on the candidate or moves on to the next. The level
 * file, the child's output and the data directories live under one temporary directory, which the
 * destructor removes.
 */
#include "content/run/DailyProof.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "content/level/DailyTrack.h"
#include "content/level/LevelLoader.h"
#include "content/scene/GameScenes.h"

namespace content {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// mkdtemp replaces the six X's in place, hence the writable base.data(); an empty result means no
// directory was made.
std::string MakeTempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/tether-daily-XXXXXX";
    if (!::mkdtemp(base.data())) return "";
    return base;
}

}  // namespace

DailyProof::DailyProof(int date, std::string program) : _date(date), _program(std::move(program)) {
    _start = _end = std::chrono::steady_clock::now();
    if (!engine::ChildProcess::Supported() || _program.empty() || (_dir = MakeTempDir()).empty()) {
        // NextCandidate increments before it compares, so this value skips its loop and leads
        // straight to the shipped level.
        _candidate = DailyTrack::MAX_CANDIDATES;  // nothing can drive it here: the fallback
        _failures = "no child processes here; ";
    }
    NextCandidate();
}

DailyProof::~DailyProof() {
    _child.reset();
    if (!_dir.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(_dir, ec);
    }
}

void DailyProof::NextCandidate() {
    _child.reset();
    while (++_candidate < DailyTrack::MAX_CANDIDATES) {
        _text = DailyTrack::Generate(_date, _candidate);
        if (std::holds_alternative<LevelDesc>(ParseLevel(_text, "daily.toml"))) {
            _drive = 0;
            if (StartDrive()) return;
            _failures += "candidate " + std::to_string(_candidate + 1) + " could not be driven; ";
        } else {
            _failures += "candidate " + std::to_string(_candidate + 1) + " refused by the checker; ";
        }
    }
    _text = ShippedLevelText(DailyTrack::FALLBACK_LEVEL);
    _proven = -1;
    _done = true;
    _end = std::chrono::steady_clock::now();
}

bool DailyProof::StartDrive() {
    const std::string file = _dir + "/candidate.toml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << _text;
        if (!out) return false;
    }
    // Candidate 0 gets data-0-0 and then data-0-1, so what one drive saves there does not carry
    // over to the next.
    const std::string data = _dir + "/data-" + std::to_string(_candidate) + "-" + std::to_string(_drive);
    std::filesystem::create_directories(data);
    std::vector<std::string> args{"--headless",   "--autoplay", "--seed",     "1",
                                  "--level-file", file,         "--data-dir", data};
    if (_drive == 1) args.insert(args.end(), {"--autoplay-jitter", std::to_string(JITTER_MS)});
    _child = std::make_unique<engine::ChildProcess>();
    return _child->Start(_program, args, _dir + "/out", _dir + "/err");
}

bool DailyProof::Step() {
    if (_done) return true;
    const std::optional<int> code = _child ? _child->Poll() : std::optional<int>(-1);
    if (!code) return false;
    const std::string out = ReadAll(_dir + "/out");
    if (*code == 0 && out.rfind("result: finished", 0) == 0) {
        // A finished exact drive raises _drive to 1 and starts the jittered one; when that
        // finishes too, _drive is 2 and the candidate is proven. If the second drive cannot start,
        // _drive stays 1 and the candidate is dropped below.
        if (++_drive < 2 && StartDrive()) return false;
        if (_drive >= 2) {
            _proven = _candidate;
            _done = true;
            _end = std::chrono::steady_clock::now();
            _child.reset();
            return true;
        }
    }
    const std::string ending = out.empty() ? "exit " + std::to_string(*code) : out.substr(0, out.find('\n'));
    _failures += "candidate " + std::to_string(_candidate + 1) + (_drive == 1 ? " with jitter" : "") + ": " +
                 ending + "; ";
    NextCandidate();
    // True when no candidate was left and NextCandidate settled on the fallback.
    return _done;
}

void DailyProof::Run() {
    while (!Step()) {
        if (_child) _child->Wait();
    }
}

double DailyProof::Seconds() const {
    const auto end = _done ? _end : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - _start).count();
}

std::string DailyProof::Report() const {
    std::ostringstream s;
    s << "daily: " << _date << " ";
    if (_proven >= 0)
        s << "candidate " << _proven + 1 << " proven";
    else
        s << "shipped level " << DailyTrack::FALLBACK_LEVEL << " (no candidate proven)";
    s.setf(std::ios::fixed);
    s.precision(2);
    s << " in " << Seconds() << " s";
    // Each failure ends in a semicolon and a space, so the last two characters are cut.
    if (!_failures.empty()) s << "; " << _failures.substr(0, _failures.size() - 2);
    return s.str();
}

}  // namespace content
