#pragma once
#include <string>
#include <vector>

namespace content {

/// Why a level file was refused. Holds every problem found, in file order; the file is
/// refused whole, so nothing of it is ever built.
struct LoadError {
    /// One problem at a line and column (both from 1; 0 when it concerns the whole file).
    struct Issue {
        int line = 0;
        int column = 0;
        std::string message;
    };

    std::string file;
    std::vector<Issue> issues;

    /// One "file:line:column: message" line per issue ("file: message" without a position).
    std::string ToString() const;
    /// The first issue's line; convenient for callers that show one line only.
    std::string FirstLine() const;
};

}  // namespace content
