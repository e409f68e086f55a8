#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Another run of this program, started in a process of its own, so nothing it does can
/// reach this one's state; its standard output and error go to files. Desktop only: in a
/// browser Supported() is false and Start fails.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  ///< a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    static bool Supported();
    /// The running program's own executable, or "" when it cannot be told.
    static std::string SelfPath();

    /// Starts `program` with `args`; false when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath, const std::string& stderrPath);
    /// The exit code once the child has ended (128 + the signal when one ended it), or
    /// nothing while it runs. Never blocks.
    std::optional<int> Poll();
    /// Blocks until the child ends; its exit code as Poll gives it.
    int Wait();
    bool Running() const { return _pid > 0 && !_exit; }

private:
    int _pid = -1;
    std::optional<int> _exit;
};

}  // namespace engine
