#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Another run of this program, started in a process of its own, so nothing it does can
/// reach this one's state; its standard output and error go to files. In a browser the
/// child is a Web Worker running a second instance of the game's module: the files its
/// arguments name are copied into the worker's own file system at the same paths (the
/// folders they name are made there), and its output is written to the files once the
/// worker reports its end. Supported() is false where neither can run.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  ///< a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    static bool Supported();
    /// The running program's own executable (in a browser the address of the module's
    /// script, as the page names it), or "" when it cannot be told.
    static std::string SelfPath();

    /// Starts `program` with `args`; false when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& stdoutPath, const std::string& stderrPath);
    /// The exit code once the child has ended (128 + the signal when one ended it), or
    /// nothing while it runs. Never blocks.
    std::optional<int> Poll();
    /// Blocks until the child ends; its exit code as Poll gives it. A browser cannot block
    /// for a worker: there a child still running is ended, and its code is -1.
    int Wait();
    bool Running() const { return _pid > 0 && !_exit; }

private:
    int _pid = -1;  // the process, or in a browser the worker's number
    std::optional<int> _exit;
    std::string _stdoutPath;  // where a worker's output is written when it ends
    std::string _stderrPath;
};

}  // namespace engine
