/*
 * Runs a program as a child and reports its exit code, through a worker in a browser build and
 * through posix_spawn elsewhere. Start launches the child and keeps its number in _pid; Poll and
 * Wait turn its end into a code kept in _exit, which later calls return without asking again. A
 * spawned process writes its output files itself through redirected descriptors. A worker's output
 * is fetched and written by the Poll that first sees its end, so a worker cut short by Wait leaves
 * no files.
 */
#include "engine/platform/ChildProcess.h"

#ifdef __EMSCRIPTEN__
#include <filesystem>
#include <fstream>
#include <iterator>
#else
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

// The child is a Web Worker that runs a second instance of the game's module, headless
// (ChildProcess.js on the page's side, web/child-worker.js in the worker). A worker has a
// file system of its own: the files the arguments name are copied into it at the same
// paths, and the folders they name are made there.
extern "C" {
int tether_child_supported();
int tether_child_self_path(char* into, int size);
int tether_child_begin(const char* program);
void tether_child_arg(int id, const char* arg);
void tether_child_file(int id, const char* path, const char* data, int size);
void tether_child_dir(int id, const char* path);
int tether_child_launch(int id);
int tether_child_poll(int id);
int tether_child_output_size(int id, int stream);
void tether_child_output_copy(int id, int stream, char* into);
void tether_child_end(int id);
}

namespace {

// Asks for the size first so the buffer fits the stream; false when the file cannot be opened.
bool WriteOutput(int id, int stream, const std::string& path) {
    std::string text(static_cast<size_t>(tether_child_output_size(id, stream)), '\0');
    tether_child_output_copy(id, stream, text.data());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (_pid > 0) tether_child_end(_pid);  // a worker still running is terminated
}

bool ChildProcess::Supported() {
    return tether_child_supported() != 0;
}

std::string ChildProcess::SelfPath() {
    // The first call only measures. The second passes one more than the length, for the
    // terminator, which lands on the string's own: a path of 10 characters passes 11.
    std::string path(static_cast<size_t>(tether_child_self_path(nullptr, 0)), '\0');
    tether_child_self_path(path.data(), static_cast<int>(path.size()) + 1);
    return path;
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath, const std::string& stderrPath) {
    // _pid is never reset, so one object starts at most one child, even after that child has
    // ended.
    if (_pid > 0) return false;
    const int id = tether_child_begin(program.c_str());
    if (id <= 0) return false;
    for (const std::string& arg : args) {
        tether_child_arg(id, arg.c_str());
        // With an error code, an argument that names no file, such as a flag, does not throw; it
        // is passed on as text only.
        std::error_code ec;
        const auto status = std::filesystem::status(arg, ec);
        if (std::filesystem::is_directory(status)) {
            tether_child_dir(id, arg.c_str());
        } else if (std::filesystem::is_regular_file(status)) {
            std::ifstream in(arg, std::ios::binary);
            const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            tether_child_file(id, arg.c_str(), data.data(), static_cast<int>(data.size()));
        }
    }
    if (!tether_child_launch(id)) {
        // _pid is not set yet, so the destructor would not end this worker.
        tether_child_end(id);
        return false;
    }
    _pid = id;
    _stdoutPath = stdoutPath;
    _stderrPath = stderrPath;
    _exit.reset();
    return true;
}

std::optional<int> ChildProcess::Poll() {
    if (_pid <= 0 || _exit) return _exit;
    const int code = tether_child_poll(_pid);
    if (code < 0) return std::nullopt;
    // The worker's output came back with its code: written where a process would have.
    const bool out = WriteOutput(_pid, 1, _stdoutPath);
    const bool err = WriteOutput(_pid, 2, _stderrPath);
    // Output that could not be written makes the run a failure: code 0 becomes 1.
    _exit = out && err ? code : 1;
    return _exit;
}

int ChildProcess::Wait() {
    // A page cannot block until a worker's message arrives (it arrives between frames): a
    // child still running is ended instead, as one that failed.
    if (_pid <= 0) return -1;
    if (Poll()) return *_exit;
    tether_child_end(_pid);
    // Kept so that a later Poll gives -1 instead of asking for a worker that has been ended.
    _exit = -1;
    return *_exit;
}

#else

namespace {
// An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

ChildProcess::~ChildProcess() {
    // Once _exit is set the child has been reaped and its number may belong to another process, so
    // it must not be signalled.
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
    // readlink writes no terminator; the length comes from n.
    return std::string(buf, static_cast<size_t>(n));
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath, const std::string& stderrPath) {
    if (_pid > 0) return false;
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    // These opens happen in the child, so this process keeps its own streams. Reading standard
    // input there meets end of file at once.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must be complete before they are taken
    // and must outlive the spawn.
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
    // waitpid gives 0 while the child runs, which leaves _exit empty.
    if (done == _pid) _exit = ExitCodeOf(status);
    return _exit;
}

int ChildProcess::Wait() {
    if (_pid <= 0) return -1;
    // A child that Poll has reaped cannot be waited for again.
    if (_exit) return *_exit;
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0) {
    }
    _exit = ExitCodeOf(status);
    return *_exit;
}

#endif

}  // namespace engine
