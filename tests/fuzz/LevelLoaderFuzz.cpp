// Any text handed to the level loader: it never throws or crashes, a refusal always says
// where and why, and a level it accepts lays out into a finite track.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

#include "content/level/LevelLoader.h"
#include "content/level/TrackBuilder.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tether::test {

namespace {

// Parses arbitrary bytes as a level and checks whichever result comes back. A refusal goes to
// CheckRefusal, which wants a usable message and position; an accepted level is laid out and goes
// to CheckLayout, which compares counts with the description and looks for NaN or infinite numbers
// through the Finite overloads. A failed check aborts the process, so returning at all means that
// the input passed.
bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const content::TrackLayout::Pose& p) {
    return Finite(p.position) && std::isfinite(p.yaw);
}
bool Finite(const content::TrackLayout::Box& b) {
    return Finite(b.center) && Finite(b.size) && std::isfinite(b.yaw);
}

// The file name checked here must match the one FuzzLevelLoader passes to ParseLevel.
void CheckRefusal(const content::LoadError& error, std::string_view text) {
    FUZZ_CHECK(error.file == "fuzz.toml");
    FUZZ_CHECK(!error.issues.empty());
    // The last line needs no newline, hence the 1: "a\nb" has one newline and two lines.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& issue : error.issues) {
        FUZZ_CHECK(!issue.message.empty());
        // The range is one wider at both ends: for a text of two lines, 0 to 3 pass.
        FUZZ_CHECK(issue.line >= 0 && issue.line <= lines + 1);
        FUZZ_CHECK(issue.column >= 0);
    }
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    FUZZ_CHECK(error.ToString().rfind("fuzz.toml:", 0) == 0);
}

void CheckLayout(const content::LevelDesc& desc) {
    FUZZ_CHECK(!desc.pieces.empty());
    const content::TrackLayout layout = content::BuildTrackLayout(desc);
    // The comparison alone would let infinity through, so finiteness is tested as well.
    FUZZ_CHECK(std::isfinite(layout.raceLength) && layout.raceLength > 0.f);
    // The track may end at the finish or run on beyond it, but never stop short of it.
    FUZZ_CHECK(std::isfinite(layout.endDistance) && layout.endDistance >= layout.raceLength);
    FUZZ_CHECK(!layout.racingLine.empty() && !layout.walls.empty() && !layout.road.empty());
    FUZZ_CHECK(layout.finish.has_value() == desc.HasFinish());
    FUZZ_CHECK(layout.botStarts.size() == desc.bots.size());
    FUZZ_CHECK(layout.hints.size() == desc.hints.size());
    FUZZ_CHECK(layout.activeWalls.size() == desc.activeWalls.size());
    // Each turn piece must yield one post. The size is cast because count_if gives a signed
    // number.
    const auto turns = std::count_if(desc.pieces.begin(), desc.pieces.end(),
                                     [](const auto& p) { return content::IsTurn(p.kind); });
    FUZZ_CHECK(static_cast<long>(layout.posts.size()) == turns);

    for (const auto& p : layout.racingLine) FUZZ_CHECK(Finite(p.position) && std::isfinite(p.distance));
    for (const auto& w : layout.walls) FUZZ_CHECK(Finite(w));
    for (const auto& p : layout.posts) FUZZ_CHECK(Finite(p.position));
    for (const auto& w : layout.waypoints) FUZZ_CHECK(Finite(w.position) && Finite(w.trigger));
    for (const auto& h : layout.hints) FUZZ_CHECK(Finite(h.trigger));
    for (const auto& a : layout.activeWalls) FUZZ_CHECK(Finite(a.box));
    for (const auto& b : layout.botStarts) FUZZ_CHECK(Finite(b));
    FUZZ_CHECK(Finite(layout.playerStart) && Finite(layout.ground));
    // A level may have no finish, so the optional is read only when it is set.
    if (layout.finish) FUZZ_CHECK(Finite(layout.finish->pose) && Finite(layout.finish->line));
}

}  // namespace

int FuzzLevelLoader(const uint8_t* data, size_t size) {
    // The view carries its own length: the bytes need no closing zero, and null with size 0 is a
    // valid empty text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = content::ParseLevel(text, "fuzz.toml");
    if (const auto* error = std::get_if<content::LoadError>(&result))
        CheckRefusal(*error, text);
    else
        CheckLayout(std::get<content::LevelDesc>(result));
    return 0;
}

}  // namespace tether::test
