/*
 * Writes the state of the race as one line of JSON per physics step. Open starts the file and
 * hooks into the event hub; from then on OnEvent collects raised events in _events, and
 * PhysicsStep has Line turn them and the current cars into text, then empties the list for the
 * next step. Close unhooks from the hub and closes the file. The first write error is kept in
 * _writeError and decides what Close returns.
 */
#include "content/run/FlightRecorder.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/BotMovement.h"
#include "game/car/CarMovement.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"

namespace content {

namespace {

// Formats into a fixed buffer, so one call adds at most 255 characters and anything longer is cut.
// Text of unknown length, such as the event names, is added with += instead.
void Append(std::string& s, const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    s += buf;
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

void Pose(std::string& s, const engine::GameObject& o) {
    engine::Vec3 p = o.transform.Position();
    // A hair under 360 would print as 360.000: the yaw is written in [0, 360).
    float yaw = o.transform.EulerAngles().y;
    if (yaw >= 359.9995f) yaw = 0.f;
    Append(s, "\"pos\":[%.4f,%.4f,%.4f],\"yaw\":%.3f", p.x, p.y, p.z, yaw);
}

float SpeedOf(const engine::GameObject& o) {
    const auto* rb = o.GetComponent<engine::Rigidbody>();
    return rb ? rb->Speed() : 0.f;
}

}  // namespace

bool FlightRecorder::Open(const std::string& path) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) return false;
    // The hub now holds a raw pointer to this recorder, so Close has to take it back before the
    // object dies; the destructor calls Close for that.
    game::EventManager::SetRaiseObserver(&FlightRecorder::OnEvent, this);
    return true;
}

FlightRecorder::~FlightRecorder() {
    Close();
}

// May be called again: with the file already closed it only repeats whether an error was recorded.
bool FlightRecorder::Close() {
    if (!_file) return _writeError.empty();
    game::EventManager::SetRaiseObserver(nullptr, nullptr);
    // A full disk often shows only here, when the last buffer goes out.
    if (std::fflush(_file) != 0 && _writeError.empty()) _writeError = std::strerror(errno);
    // Runs even after a failed flush, since the file handle must still be released.
    if (std::fclose(_file) != 0 && _writeError.empty()) _writeError = std::strerror(errno);
    _file = nullptr;
    return _writeError.empty();
}

void FlightRecorder::OnEvent(game::EventManager::Event e, void* self) {
    static_cast<FlightRecorder*>(self)->_events.push_back(e);
}

// Reads _events without clearing them, so calling this by itself loses nothing from the next
// recorded line. Without a game manager the flags are false and the counts 0.
std::string FlightRecorder::Line(engine::Engine& engine, double time) {
    std::string s;
    s.reserve(512);
    const game::GameManager* gm = game::GameManager::Instance;
    Append(
        s,
        "{\"step\":%lld,\"time\":%.2f,\"playing\":%s,\"finished\":%s,\"hint\":%s,\"coins\":%d,\"bonus\":%d,",
        _step, time, Bool(gm && gm->isGamePlaying), Bool(gm && gm->isGameFinished),
        Bool(gm && gm->isHintEnable), gm ? gm->earnedCoins : 0, gm ? gm->bonusPoints : 0);
    s += "\"events\":[";
    for (size_t i = 0; i < _events.size(); ++i) {
        if (i) s += ',';
        s += '"';
        s += game::EventManager::Name(_events[i]);
        s += '"';
    }
    s += "],\"player\":";
    engine::GameObject* player = engine.FindWithTag(game::Constants::Tags::PLAYER);
    const game::CarMovement* car = player ? player->GetComponent<game::CarMovement>() : nullptr;
    if (car) {
        s += '{';
        Pose(s, *player);
        Append(s, ",\"speed\":%.4f,\"currentSpeed\":%.4f,\"slinging\":%s,\"alive\":%s}", SpeedOf(*player),
               car->_currentSpeed, Bool(car->_isSlinging), Bool(!car->_isDestroyed));
    } else {
        s += "null";
    }
    s += ",\"bots\":[";
    bool first = true;
    for (engine::GameObject* bot : engine.FindAllWithTag(game::Constants::Tags::BOT)) {
        const auto* move = bot->GetComponent<game::BotMovement>();
        // Skipped before the comma is written, so a tagged object without BotMovement leaves no
        // gap in the array.
        if (!move) continue;
        if (!first) s += ',';
        first = false;
        s += '{';
        Pose(s, *bot);
        Append(s, ",\"speed\":%.4f,\"slinging\":%s,\"alive\":%s,\"pushed\":%s}", SpeedOf(*bot),
               Bool(move->_isSlinging), Bool(move->_isCanMove), Bool(move->_isPushed));
    }
    s += "]}";
    return s;
}

void FlightRecorder::PhysicsStep(engine::Engine& engine, float dt) {
    // Counts even with no file open, and before the line is built: the first step is 1, and with a
    // dt of 0.02 the third line has time 0.06.
    ++_step;
    if (!_file) return;
    std::string line = Line(engine, static_cast<double>(_step) * dt);
    _events.clear();
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() && _writeError.empty())
        _writeError = std::strerror(errno);
}

}  // namespace content
