#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tether::test {

/// Runs the game's executable as a child process and waits for it, the way a player or a
/// script would start it from a shell.
class TetherProcess {
public:
    struct Result {
        int exitCode = -1;  ///< -1 when the child did not exit normally
        std::string out;    ///< standard output
        std::string err;    ///< standard error
        /// The value of `key=` in the summary line ("result: ... level=N coins=C ..."),
        /// or "" when the line or the key is missing.
        std::string Summary(const std::string& key) const;
        /// The first word after "result: ".
        std::string Outcome() const;
    };
    using Env = std::vector<std::pair<std::string, std::string>>;

    /// Runs the executable built beside the tests with `args`; `env` overrides (or adds)
    /// variables of the test's own environment.
    static Result Run(const std::vector<std::string>& args, const Env& env = {});
    /// The same for another program built beside the tests.
    static Result RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const Env& env = {});
    /// Where the executable is.
    static const char* Binary();
};

}  // namespace tether::test
