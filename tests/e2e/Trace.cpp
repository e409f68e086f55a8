/*
 * Reads a recorded run into one JSON value per line and answers questions by walking those lines.
 * Loading stops at the first line that does not parse but keeps the lines before it, so callers
 * check the error before they use any totals.
 */
#include "tests/e2e/Trace.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tether::test {

Trace Trace::Load(const std::string& path) {
    Trace t;
    std::ifstream in(path);
    if (!in) {
        t.error = "cannot read " + path;
        return t;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string why;
        auto v = JsonValue::Parse(line, &why);
        if (!v) {
            t.error = path + ":" + std::to_string(n) + ": " + why;
            break;
        }
        t.lines.push_back(std::move(*v));
    }
    return t;
}

std::vector<std::string> Trace::Events() const {
    std::vector<std::string> out;
    for (const JsonValue& l : lines)
        for (const JsonValue& e : l["events"].items) out.push_back(e.text);
    return out;
}

int Trace::Count(const std::string& name) const {
    auto all = Events();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
}

double Trace::LongestBotTravel() const {
    std::vector<std::vector<double>> first;  // first recorded position of bot i
    double longest = 0.0;
    for (const JsonValue& l : lines) {
        const auto& bots = l["bots"].items;
        for (size_t i = 0; i < bots.size(); ++i) {
            const auto& p = bots[i]["pos"].items;
            if (p.size() != 3) continue;
            if (first.size() <= i) first.push_back({p[0].number, p[1].number, p[2].number});
            // Height is left out: from (0, 5, 0) to (3, 9, 4) the distance is 5.
            double dx = p[0].number - first[i][0], dz = p[2].number - first[i][2];
            longest = std::max(longest, std::sqrt(dx * dx + dz * dz));
        }
    }
    return longest;
}

int Trace::StepsWithABotSlinging() const {
    int n = 0;
    for (const JsonValue& l : lines) {
        const auto& bots = l["bots"].items;
        // The bool adds at most 1 per line, so two bots slinging in the same step count once.
        n += std::any_of(bots.begin(), bots.end(), [](const JsonValue& b) { return b["slinging"].boolean; });
    }
    return n;
}

}  // namespace tether::test
