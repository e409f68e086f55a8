/*
 * Walks the source folders under a root, reads each file line by line and tests every include it
 * finds against the rules. Quoted includes are first resolved to a path relative to the root,
 * because the layer, internal and backend rules compare path prefixes. Those rules and the library
 * rule are settled on the spot. Includes between game subsystems are only collected as directed
 * edges during the walk, since a two-way pair can be judged only after all files are read.
 * Findings gather in one list, which is sorted at the end so that the output does not depend on
 * the walk.
 */
#include "tests/layout/IncludeRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace layout {
namespace fs = std::filesystem;

namespace {

constexpr std::array kScanned{"app", "content", "game", "engine", "tests", "bench", "web"};
// Compared exactly, case included; files with other endings are not read.
constexpr std::array kSourceEndings{".h", ".hpp", ".cpp", ".cc", ".inl"};

/// The folders whose headers carry a platform library with them.
constexpr std::array kBackends{"engine/audio/openal", "engine/render/gles", "engine/platform/sdl",
                               "engine/platform/web"};
/// Besides a backend itself, the places that may pick a backend.
constexpr std::array kBackendUsers{"engine/runtime", "tests", "bench", "web"};

/// Angle-bracket headers of the platform libraries, which stay inside engine/.
const std::regex kLibraryHeader(
    R"(^(SDL2?/|SDL[_.]|GLES\d*/|GL/|EGL/|KHR/|AL/|btBullet|Bullet|LinearMath/|emscripten))");

// Group 1 is the opening `<` or `"`, which decides the kind of check, and group 2 is the name
// between the delimiters.
const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
constexpr std::string_view kBothWays = "// Both ways:";

// True only for paths strictly below `folder`. The check for the slash keeps `game` from matching
// `gameplay/X.h`.
bool Under(const std::string& path, std::string_view folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string FirstPart(const std::string& path) {
    return path.substr(0, path.find('/'));
}

/// engine 0, game 1, content 2, app 3; tests, bench and web above them all; none outside.
std::optional<int> Layer(const std::string& path) {
    const std::string top = FirstPart(path);
    if (top == "engine") return 0;
    if (top == "game") return 1;
    if (top == "content") return 2;
    if (top == "app") return 3;
    if (top == "tests" || top == "bench" || top == "web") return 4;
    return std::nullopt;
}

/// The game subsystem (game/car/X.h → "car"), or empty.
std::string Subsystem(const std::string& path) {
    // 5 is the length of `game/`. In `game/car/X.h` the next slash is at 8, so the result is the 3
    // characters `car`. A file directly in `game/` has no second slash and belongs to no
    // subsystem, so the two-way rule passes it by.
    if (!Under(path, "game")) return {};
    const size_t end = path.find('/', 5);
    return end == std::string::npos ? std::string{} : path.substr(5, end - 5);
}

/// The library folder an internal header belongs to (engine/physics/internal/X.h →
/// "engine/physics"), or empty.
std::string InternalOwner(const std::string& path) {
    const std::string_view marker = "/internal/";
    const size_t at = path.find(marker);
    return at == std::string::npos ? std::string{} : path.substr(0, at);
}

// The view points into the string literals of `kBackends`, not into `path`, so it stays valid
// after `path` is gone.
std::string_view BackendOf(const std::string& path) {
    for (std::string_view b : kBackends)
        if (Under(path, b)) return b;
    return {};
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return std::find(kSourceEndings.begin(), kSourceEndings.end(), ext) != kSourceEndings.end();
}

struct Include {
    std::string file;  // the including file
    int line = 0;
    std::string target;      // the included file, relative to the root
    bool explained = false;  // the comment block right above it starts "// Both ways:"
};

/// Resolves a quoted include the way the compiler does here: beside the including file
/// first, then from the root. Empty when neither exists (a generated or system header).
std::string Resolve(const fs::path& root, const std::string& file, const std::string& name) {
    // Canonical paths remove `..`, so `../physics/internal/X.h` included from `engine/render`
    // becomes `engine/physics/internal/X.h`, a form the prefix checks can match. A candidate that
    // fails or is no regular file moves on to the next base.
    for (const fs::path& base : {(root / file).parent_path(), root}) {
        std::error_code ec;
        const fs::path candidate = fs::weakly_canonical(base / name, ec);
        if (ec || !fs::is_regular_file(candidate, ec)) continue;
        const fs::path rel = candidate.lexically_relative(fs::weakly_canonical(root));
        // A file that lies outside the root has no layer or owner here, so it counts as not found.
        if (rel.empty() || *rel.begin() == "..") continue;
        return rel.generic_string();
    }
    return {};
}

// Good for a single run: the edges build up during the walk and `Run` moves the findings out.
// `CheckTree` makes a new one for each call.
class Checker {
public:
    explicit Checker(fs::path root) : _root(std::move(root)) {}

    std::vector<Finding> Run() {
        for (const char* top : kScanned) Walk(_root / top);
        // Must come after all the walks, as it needs both directions of each pair.
        CheckTwoWay();
        std::sort(_findings.begin(), _findings.end(), [](const Finding& a, const Finding& b) {
            return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
        });
        return std::move(_findings);
    }

private:
    void Walk(const fs::path& dir) {
        std::error_code ec;
        // A top folder that does not exist is no error, so a tree without any of them yields no
        // findings.
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory() && it->path().filename() == "fixtures") {
                // Keeps the iterator from descending into the folder; `continue` alone would skip
                // only the folder's own entry.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && IsSource(it->path())) files.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the first site of each edge, the one a
        // two-way finding names, the same on every system.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) Scan(f.lexically_relative(_root).generic_string());
    }

    void Scan(const std::string& file) {
        std::ifstream in(_root / file);
        std::string line;
        std::string comment;  // the first line of the comment block right above, if any
        for (int number = 1; std::getline(in, line); ++number) {
            const size_t lead = line.find_first_not_of(" \t");
            // Only the first line of a run of `//` lines is kept, so the marker has to open the
            // block. Any other line, a blank one included, ends the block.
            if (lead != std::string::npos && line.compare(lead, 2, "//") == 0) {
                if (comment.empty()) comment = line.substr(lead);
                continue;
            }
            // Read before `comment` is cleared. The explanation reaches only the line right below
            // it: of two includes in a row, only the first is explained.
            const bool explained = comment.compare(0, kBothWays.size(), kBothWays) == 0;
            comment.clear();
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string name = m[2];
            // Angle-bracket includes get the library check alone and are never resolved to a file
            // of the tree.
            if (m[1] == "<") {
                CheckLibrary(file, number, name);
                continue;
            }
            Include inc{file, number, Resolve(_root, file, name), explained};
            if (inc.target.empty()) continue;
            CheckLayer(inc);
            CheckInternal(inc);
            CheckBackend(inc);
            NoteSubsystems(inc);
        }
    }

    void Add(const std::string& file, int line, const char* rule, std::string detail) {
        _findings.push_back({file, line, rule, std::move(detail)});
    }

    void CheckLibrary(const std::string& file, int line, const std::string& name) {
        const std::optional<int> layer = Layer(file);
        // Layers 1 to 3 are game, content and app. The engine (0) and the folders above everything
        // (4) may include these headers.
        if (layer && *layer >= 1 && *layer <= 3 && std::regex_search(name, kLibraryHeader))
            Add(file, line, "library",
                "<" + name + "> is a platform library's header; only engine/ sees those");
    }

    void CheckLayer(const Include& inc) {
        const std::optional<int> from = Layer(inc.file), to = Layer(inc.target);
        // Only an upward include breaks the rule: content (2) including app (3) is reported, while
        // tests (4) including game (1) passes. A path with no layer is not judged.
        if (from && to && *to > *from)
            Add(inc.file, inc.line, "layer",
                inc.target + " is in " + FirstPart(inc.target) + "/, above " + FirstPart(inc.file) +
                    "/ (layers: app -> content -> game -> engine)");
    }

    void CheckInternal(const Include& inc) {
        const std::string owner = InternalOwner(inc.target);
        // There is no exception for tests: a file must lie under the owner itself.
        if (!owner.empty() && !Under(inc.file, owner))
            Add(inc.file, inc.line, "internal",
                inc.target + " is internal to " + owner + "/; include its public headers instead");
    }

    void CheckBackend(const Include& inc) {
        const std::string_view backend = BackendOf(inc.target);
        // Only the same backend is exempt here, so one backend that includes another is still
        // reported.
        if (backend.empty() || Under(inc.file, backend)) return;
        for (std::string_view user : kBackendUsers)
            if (Under(inc.file, user)) return;
        Add(inc.file, inc.line, "backend",
            inc.target + " is in the backend " + std::string(backend) +
                "/, which only engine/runtime (and tests, bench, web) may include");
    }

    void NoteSubsystems(const Include& inc) {
        const std::string from = Subsystem(inc.file), to = Subsystem(inc.target);
        if (from.empty() || to.empty() || from == to) return;
        Edge& e = _edges[{from, to}];
        // One explained include is enough for the whole edge, whichever file it is in.
        e.explained = e.explained || inc.explained;
        e.sites.push_back(inc);
    }

    void CheckTwoWay() {
        for (const auto& [key, edge] : _edges) {
            const auto& [a, b] = key;
            // The map holds car -> hook and hook -> car as separate keys. Taking only the one in
            // alphabetical order handles the pair once, and an explanation on either direction
            // clears both.
            if (a > b) continue;  // each pair once
            auto back = _edges.find({b, a});
            if (back == _edges.end() || edge.explained || back->second.explained) continue;
            const Include& one = edge.sites.front();
            const Include& other = back->second.sites.front();
            // One finding on each side, so that both files are named with the line of their first
            // include.
            ReportTwoWay(one, other);
            ReportTwoWay(other, one);
        }
    }

    void ReportTwoWay(const Include& here, const Include& back) {
        Add(here.file, here.line, "two-way",
            "game/" + Subsystem(here.file) + " includes game/" + Subsystem(here.target) + " and game/" +
                Subsystem(back.file) + " includes it back (" + back.file + ":" + std::to_string(back.line) +
                "); keep one direction, or say why on a \"// Both ways:\" line above one include");
    }

    // Created only together with its first site, so `sites.front()` always has an element.
    struct Edge {
        std::vector<Include> sites;
        bool explained = false;
    };

    fs::path _root;
    std::vector<Finding> _findings;
    std::map<std::pair<std::string, std::string>, Edge> _edges;
};

}  // namespace

std::vector<Finding> CheckTree(const fs::path& root) {
    return Checker(root).Run();
}

std::string Format(const Finding& f) {
    return f.file + ":" + std::to_string(f.line) + ": " + f.rule + ": " + f.detail;
}

}  // namespace layout
