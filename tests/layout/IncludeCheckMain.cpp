// Checks the include rules over a source tree: `tether_include_check ROOT` prints one
// line per broken rule (file:line: rule: what is wrong) and exits 1 when there is any.
#include <cstdio>

#include "tests/layout/IncludeRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tether_include_check SOURCE_ROOT\n");
        return 2;
    }
    const std::vector<layout::Finding> findings = layout::CheckTree(argv[1]);
    for (const layout::Finding& f : findings) std::printf("%s\n", layout::Format(f).c_str());
    if (!findings.empty()) std::printf("%zu include rule(s) broken\n", findings.size());
    return findings.empty() ? 0 : 1;
}
