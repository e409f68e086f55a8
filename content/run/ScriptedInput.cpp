/*
 * Turns the text of an input script into a list of presses, releases and key taps ordered by
 * frame. Each line is split into exactly three words and checked, first as a key tap and then as a
 * touch zone; the first bad line stops the parse. RunDirector plays the list from front to back.
 */
#include "content/run/ScriptedInput.h"

#include <algorithm>
#include <sstream>

namespace content {

namespace {

bool KeyNamed(const std::string& name, engine::InputKey& key) {
    using engine::InputKey;
    static const std::pair<const char*, InputKey> kNames[] = {
        {"pause", InputKey::Pause}, {"confirm", InputKey::Confirm}, {"restart", InputKey::Restart},
        {"up", InputKey::Up},       {"down", InputKey::Down},       {"left", InputKey::Left},
        {"right", InputKey::Right}, {"garage", InputKey::Garage},   {"daily", InputKey::Daily},
        {"back", InputKey::Back},
    };
    for (const auto& [n, k] : kNames)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

}  // namespace

bool ParseScriptedInput(const std::string& text, const std::string& fileName, std::vector<ScriptedPress>& out,
                        std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        long long frame = -1;
        std::string action, zone, extra;
        // A missing word or a frame that is not a number sets the fail bit; a fourth word is
        // caught by the read into extra.
        words >> frame >> action >> zone;
        engine::InputKey key{};
        const bool read = !words.fail() && !(words >> extra);
        // Only key taps may have a negative frame: "-30 key confirm" passes here, while "-30 press
        // left" is refused below.
        if (read && action == "key" && KeyNamed(zone, key)) {
            out.push_back({frame, true, false, key});
            continue;
        }
        bool ok = read && frame >= 0 && (action == "press" || action == "release") &&
                  (zone == "left" || zone == "right");
        if (!ok) {
            error = fileName + ":" + std::to_string(lineNo) +
                    ": expected \"FRAME press|release left|right\" or \"FRAME key NAME\"";
            return false;
        }
        out.push_back({frame, action == "press", zone == "right", std::nullopt});
    }
    // RunDirector takes its lead time from the first entry and stops at the first one not yet due,
    // so the order must ascend. The stable sort keeps entries of the same frame in file order, so
    // a release written before a press stays before it.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptedPress& a, const ScriptedPress& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace content
