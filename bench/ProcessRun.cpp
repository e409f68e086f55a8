/*
 * Runs a child program to its end inside the constructor, which blocks until then. The child's
 * standard output comes back through a pipe, and its exit status and resource usage are collected
 * once that pipe closes. An early return leaves Ok() false.
 */
#include "bench/ProcessRun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace bench {

ProcessRun::ProcessRun(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& marker) {
    if (argv.empty()) return;
    // Everything the child needs is built before the fork.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // execve returns only on failure. _exit then skips the exit handlers and buffered output
        // copied from the parent, and 127 makes Ok() false.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    // While the parent held this end open, read would never report end of file.
    close(out[1]);
    bool marked = false;
    char buf[4096];
    for (;;) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        _output.append(buf, static_cast<size_t>(n));
        if (!marked) {
            // Searching all the output so far finds a marker split over two reads, such as "res"
            // then "ult:".
            size_t at = _output.find(marker);
            if (at != std::string::npos && (at == 0 || _output[at - 1] == '\n')) {
                marked = true;
                _marker = std::chrono::duration<double>(Clock::now() - start).count();
            }
        }
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    // Waiting only after the pipe is drained keeps a child with much output from blocking on a
    // full pipe.
    if (wait4(pid, &status, 0, &usage) != pid) return;
    _wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!marked) _marker = _wall;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    _cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    _maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
    // Death by a signal also counts as failure, though the times above are kept.
    _ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
