#include "launch/GameProcessStart.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What the two children tell the parent through a close-on-exec pipe. The
// pipe reaches end of file when the game has replaced itself by the program
// (success) or has exited; a failed exec reports its errno first.
struct StartReport {
    enum Kind : int { GamePid = 1, Failed = 2 } kind;
    int value;
};

void Send(int fd, StartReport::Kind kind, int value)
{
    const StartReport r{kind, value};
    // One write well below PIPE_BUF is atomic; a failure leaves the parent
    // without a pid, which it reads as a failed start.
    ssize_t n;
    do
        n = ::write(fd, &r, sizeof r);
    while (n < 0 && errno == EINTR);
}

bool SameName(const char* entry, const std::string& name)
{
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// The game's environment: the browser's, with the process's entries in
// place of variables of the same name.
std::vector<std::string> GameEnvironment(const GameProcess& process)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        bool replaced = false;
        for (const auto& [name, value] : process.environment)
            replaced = replaced || SameName(*e, name);
        if (!replaced)
            env.emplace_back(*e);
    }
    for (const auto& [name, value] : process.environment)
        env.push_back(name + "=" + value);
    return env;
}

void MarkCloseOnExecFrom(int first, int limit)
{
#if defined(CLOSE_RANGE_CLOEXEC)
    if (::close_range(static_cast<unsigned>(first), ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    for (int fd = first; fd < limit; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0)
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// In the game's process, between fork and exec: async-signal-safe calls only
// (the browser has threads of the toolkit's).
[[noreturn]] void RunGame(const char* folder, char* const* argv, char* const* envp, int nullFd, int reportFd,
                          int fdLimit)
{
    if (folder[0] != '\0' && ::chdir(folder) != 0) {
        Send(reportFd, StartReport::Failed, errno);
        ::_exit(127);
    }
    if (nullFd >= 0) {
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
    }
    MarkCloseOnExecFrom(STDERR_FILENO + 1, fdLimit);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(argv[0], argv, envp);
    Send(reportFd, StartReport::Failed, errno);
    ::_exit(127);
}

}  // namespace

long StartDetachedProcess(const GameProcess& process)
{
    if (process.argv.empty() || process.argv[0].empty())
        return 0;
    // Everything the children use is made before forking.
    std::vector<char*> argv;
    for (const auto& a : process.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> envText = GameEnvironment(process);
    std::vector<char*> envp;
    for (const auto& e : envText)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    const int fdLimit = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return 0;
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    // The game is started from a short-lived middle process, so that it is
    // not the browser's child: nobody has to collect its exit.
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(report[0]);
        const pid_t game = ::fork();
        if (game == 0)
            RunGame(process.folder.c_str(), argv.data(), envp.data(), nullFd, report[1], fdLimit);
        if (game > 0)
            Send(report[1], StartReport::GamePid, static_cast<int>(game));
        else
            Send(report[1], StartReport::Failed, errno);
        ::_exit(0);
    }
    ::close(report[1]);
    if (nullFd >= 0)
        ::close(nullFd);
    if (middle < 0) {
        ::close(report[0]);
        return 0;
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }

    // Until end of file: the game's exec closes the last write end.
    long pid = 0;
    bool failed = false;
    StartReport r{};
    size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(report[0], reinterpret_cast<char*>(&r) + have, sizeof r - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += static_cast<size_t>(n);
        if (have < sizeof r)
            continue;
        have = 0;
        if (r.kind == StartReport::GamePid)
            pid = r.value;
        else
            failed = true;
    }
    ::close(report[0]);
    return failed ? 0 : pid;
}
