#pragma once
#include <string>
#include <vector>

namespace bench {

/// One run of a program in a child process, measured from outside: wall time to exit and
/// to the first line that starts with `marker` on its standard output, CPU time of all its
/// threads, and its peak resident memory (from wait4's resource usage).
class ProcessRun {
public:
    /// Runs `argv` (argv[0] is the program path) with `env` added to the environment.
    ProcessRun(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& marker = "result:");

    bool Ok() const { return _ok; }
    double WallSeconds() const { return _wall; }
    /// Seconds from the fork to the marker line; the whole run when it never came.
    double MarkerSeconds() const { return _marker; }
    /// User plus system time of every thread of the child.
    double CpuSeconds() const { return _cpu; }
    double MaxRssMegabytes() const { return _maxRssMb; }
    const std::string& Output() const { return _output; }

private:
    bool _ok = false;
    double _wall = 0.0;
    double _marker = 0.0;
    double _cpu = 0.0;
    double _maxRssMb = 0.0;
    std::string _output;
};

}  // namespace bench
