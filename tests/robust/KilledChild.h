#pragma once
// A child process killed with SIGKILL while it works, for the tests that check what a kill
// at any moment leaves on disk.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace tether::test {

/// How the child ended: `reported` is false when it stopped writing its bytes before the
/// kill; `killed` is false when it died on its own.
struct KillOutcome {
    bool reported = true;
    bool killed = false;
    int status = 0;
};

/// Forks a child that runs `work(reportFd)`, writing one byte to reportFd per step done and
/// never returning. The parent waits for `stepsFirst` bytes, then `extraUs` more, and kills
/// it.
inline KillOutcome RunAndKill(const std::function<void(int)>& work, int stepsFirst, long extraUs) {
    KillOutcome out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) return out;
    if (pid == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(5);
    }
    ::close(fds[1]);
    char byte;
    for (int n = stepsFirst; n > 0 && out.reported; --n) out.reported = ::read(fds[0], &byte, 1) == 1;
    std::this_thread::sleep_for(std::chrono::microseconds(extraUs));
    ::kill(pid, SIGKILL);
    if (::waitpid(pid, &out.status, 0) == pid)
        out.killed = WIFSIGNALED(out.status) && WTERMSIG(out.status) == SIGKILL;
    ::close(fds[0]);
    return out;
}

/// The whole file, or "" when it cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tether::test
