#pragma once
// A program that a test or benchmark starts and ends: started without a
// shell (the arguments reach it as they are), its standard output optionally
// on a pipe for the one line that says it is ready, every wait bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

class ChildProcess {
public:
    enum class Output {
        Inherit,  // the child writes where we write
        Pipe,     // stdout on a pipe for ReadLine; stderr inherited
        Discard,  // stdout and stderr to /dev/null
    };

    ChildProcess() = default;

    // Starts `path` with `args`; argv[0] is `path`. Started() tells whether
    // the fork succeeded (a program that cannot be run exits with 127).
    ChildProcess(const std::string& path, const std::vector<std::string>& args, Output output = Output::Inherit)
    {
        // Everything the child needs is made before the fork: a threaded
        // parent's child may only make async-signal-safe calls.
        std::vector<std::string> words{path};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        int pipeFds[2] = {-1, -1};
        int null = -1;
        if (output == Output::Pipe && ::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        if (output == Output::Discard && (null = ::open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (output == Output::Pipe)
                ::dup2(pipeFds[1], 1);
            if (output == Output::Discard) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
        if (null >= 0)
            ::close(null);
        if (output == Output::Pipe) {
            ::close(pipeFds[1]);
            if (pid_ > 0)
                out_ = pipeFds[0];
            else
                ::close(pipeFds[0]);
        }
    }

    ChildProcess(ChildProcess&& o) noexcept { *this = std::move(o); }
    ChildProcess& operator=(ChildProcess&& o) noexcept
    {
        if (this != &o) {
            Stop();
            pid_ = std::exchange(o.pid_, -1);
            out_ = std::exchange(o.out_, -1);
            status_ = o.status_;
            pending_ = std::move(o.pending_);
        }
        return *this;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // A child still running is asked to stop (SIGTERM) and waited for.
    ~ChildProcess() { Stop(); }

    bool Started() const { return pid_ > 0 || status_ != kNotStarted; }

    // The next line the child writes on its stdout (Output::Pipe), without
    // its line feed; empty when none came within `timeoutMs` or the child
    // closed its output first.
    std::string ReadLine(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t nl = pending_.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (out_ < 0 || left <= 0)
                return {};
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) {
                ::close(out_);
                out_ = -1;
                return {};
            }
            pending_.append(buf, static_cast<size_t>(n));
        }
    }

    // Waits up to `timeoutMs` for the child to end. Its exit code (0..255),
    // -1 when it ended by a signal, -2 when it is still running.
    int Wait(int timeoutMs)
    {
        if (pid_ <= 0)
            return status_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int ws = 0;
            const pid_t r = ::waitpid(pid_, &ws, WNOHANG);
            if (r == pid_ || (r < 0 && errno != EINTR)) {
                Reaped(r == pid_ ? ws : -1);
                return status_;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return kRunning;
            ::usleep(2000);
        }
    }

    // Asks the child to stop (SIGTERM), waits up to `timeoutMs`, then kills
    // it. The exit code as Wait gives it (-1 when it had to be killed).
    int Stop(int timeoutMs = 10000)
    {
        if (pid_ <= 0)
            return status_;
        ::kill(pid_, SIGTERM);
        if (Wait(timeoutMs) != kRunning)
            return status_;
        Kill();
        return status_;
    }

    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int ws = 0;
        while (::waitpid(pid_, &ws, 0) < 0 && errno == EINTR) {
        }
        Reaped(-1);
    }

    static constexpr int kRunning = -2;

private:
    static constexpr int kNotStarted = -3;

    void Reaped(int ws)
    {
        status_ = ws >= 0 && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        pid_ = -1;
        if (out_ >= 0)
            ::close(out_);
        out_ = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = kNotStarted;
    std::string pending_;
};

}  // namespace testkit
