/*
 * Reads a press script line by line into entries sorted by frame, the order RunDirector needs to
 * play them; the first bad line stops it with an error.
 */
#include "content/run/ScriptedInput.h"

#include <algorithm>
#include <sstream>

namespace content {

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
        words >> frame >> action >> zone;
        // A fourth word makes the line invalid, so a comment after an entry is refused. Entries
        // from earlier lines stay in out.
        bool ok = !words.fail() && frame >= 0 && (action == "press" || action == "release") &&
                  (zone == "left" || zone == "right") && !(words >> extra);
        if (!ok) {
            error = fileName + ":" + std::to_string(lineNo) + ": expected \"FRAME press|release left|right\"";
            return false;
        }
        out.push_back({frame, action == "press", zone == "right"});
    }
    // Stable, so a press and a release on the same frame keep their written order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedPress& a, const ScriptedPress& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace content
