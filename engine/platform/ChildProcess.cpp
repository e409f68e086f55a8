#include "engine/platform/ChildProcess.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

extern char** environ;
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

ChildProcess::~ChildProcess() = default;
bool ChildProcess::Supported() {
    return false;
}
std::string ChildProcess::SelfPath() {
    return "";
}
bool ChildProcess::Start(const std::string&, const std::vector<std::string>&, const std::string&,
                         const std::string&) {
    return false;
}
std::optional<int> ChildProcess::Poll() {
    return _exit;
}
int ChildProcess::Wait() {
    return _exit.value_or(-1);
}

#else

namespace {
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

ChildProcess::~ChildProcess() {
    if (_pid > 0 && !_exit) {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
}

bool ChildProcess::Supported() {
    return true;
}

std::string ChildProcess::SelfPath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, static_cast<size_t>(n));
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath, const std::string& stderrPath) {
    if (_pid > 0) return false;
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return false;
    _pid = pid;
    _exit.reset();
    return true;
}

std::optional<int> ChildProcess::Poll() {
    if (_pid <= 0 || _exit) return _exit;
    int status = 0;
    const pid_t done = ::waitpid(_pid, &status, WNOHANG);
    if (done == _pid) _exit = ExitCodeOf(status);
    return _exit;
}

int ChildProcess::Wait() {
    if (_pid <= 0) return -1;
    if (_exit) return *_exit;
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0) {
    }
    _exit = ExitCodeOf(status);
    return *_exit;
}

#endif

}  // namespace engine
