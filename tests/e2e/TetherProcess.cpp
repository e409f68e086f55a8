/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit code and both output
 * streams as text. Arguments and environment are turned into null-ended pointer arrays, the child
 * writes to temporary files, and these are read only once it is gone. The result's lookups then
 * search the captured standard output for the summary line.
 */
#include "tests/e2e/TetherProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace tether::test {

namespace {

// The child wrote through a duplicate descriptor that shares this file's offset, so reading has to
// begin with a rewind. Closing a tmpfile also deletes it.
std::string Drain(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

std::vector<std::string> MergedEnvironment(const TetherProcess::Env& overrides) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // The equals sign keeps a key from matching a longer name: HOME replaces HOME=/a but
        // leaves HOMEDIR=/a.
        for (const auto& [key, value] : overrides) replaced |= entry.rfind(key + "=", 0) == 0;
        if (!replaced) out.push_back(entry);
    }
    for (const auto& [key, value] : overrides) out.push_back(key + "=" + value);
    return out;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

const char* TetherProcess::Binary() {
    return TETHER_BINARY;
}

TetherProcess::Result TetherProcess::Run(const std::vector<std::string>& args, const Env& env) {
    return RunProgram(Binary(), args, env);
}

TetherProcess::Result TetherProcess::RunProgram(const std::string& program,
                                                const std::vector<std::string>& args, const Env& env) {
    Result r;
    // Anonymous files rather than pipes: the child may write more than a pipe holds, and
    // nothing here has to read while it runs.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err) {
        r.err = "cannot create temporary files";
        return r;
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = MergedEnvironment(env);
    auto argp = Pointers(argv);
    auto envpp = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argp.data(), envpp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fclose(out);
        std::fclose(err);
        // posix_spawn returns the error number itself, so the message is made from rc, not errno.
        r.err = "cannot start " + program + ": " + std::strerror(rc);
        return r;
    }
    int status = 0;
    pid_t waited;
    do waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    r.exitCode = (waited == pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    r.out = Drain(out);
    r.err = Drain(err);
    return r;
}

std::string TetherProcess::Result::Outcome() const {
    size_t at = out.find("result: ");
    if (at == std::string::npos) return "";
    at += 8;
    return out.substr(at, out.find_first_of(" \n", at) - at);
}

std::string TetherProcess::Result::Summary(const std::string& key) const {
    size_t line = out.find("result: ");
    if (line == std::string::npos) return "";
    size_t end = out.find('\n', line);
    std::string summary = out.substr(line, end == std::string::npos ? std::string::npos : end - line);
    size_t at = summary.find(" " + key + "=");
    if (at == std::string::npos) return "";
    // Skips the space, the key and the equals sign: for coins that is 7 characters, so " coins=12
    // " gives 12. For the last value no space is found and the substring runs to the end.
    at += key.size() + 2;
    return summary.substr(at, summary.find(' ', at) - at);
}

}  // namespace tether::test
