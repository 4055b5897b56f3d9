#pragma once
// A chat server that says exactly what a test tells it: it listens on
// 127.0.0.1 and a free port, takes one client at a time, writes the bytes
// it is given and keeps every line the client sends. It runs on a thread of
// its own so that the program's event loop can run while it writes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/LoopbackPort.h"

namespace guitest {

class ScriptedChatServer {
public:
    ScriptedChatServer()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A small receive buffer, so that a client's writes back up soon
        // once the server stops reading.
        int small = 4096;
        ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        port_ = testkit::BindLoopback(listen_);
        if (port_ == 0 || ::listen(listen_, 4) != 0)
            throw std::runtime_error("cannot listen for the scripted chat server");
        wake_ = ::eventfd(0, 0);
        thread_ = std::thread([this] { Run(); });
    }

    ~ScriptedChatServer()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        thread_.join();
        if (client_ >= 0)
            ::close(client_);
        ::close(listen_);
        ::close(wake_);
    }

    uint16_t Port() const { return port_; }

    // Bytes for the current client, written after what was given before.
    void Send(const std::string& bytes)
    {
        {
            std::lock_guard lock(mutex_);
            out_.append(bytes);
        }
        Wake();
    }

    // Closes the current client's connection once everything given before
    // has been written.
    void CloseClient()
    {
        {
            std::lock_guard lock(mutex_);
            closeWhenWritten_ = true;
        }
        Wake();
    }

    // While paused the server reads nothing, so the client's send buffer
    // fills up.
    void PauseReading(bool paused)
    {
        {
            std::lock_guard lock(mutex_);
            readingPaused_ = paused;
        }
        Wake();
    }

    bool Connected() const
    {
        std::lock_guard lock(mutex_);
        return client_ >= 0;
    }
    bool AllWritten() const
    {
        std::lock_guard lock(mutex_);
        return out_.empty();
    }
    // The lines the client sent, without their CR LF.
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    size_t CountLines(const std::string& line) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
    }
    bool HasLineStartingWith(const std::string& start) const
    {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

private:
    void Wake()
    {
        const uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
    }

    void Run()
    {
        for (;;) {
            pollfd fds[3] = {{wake_, POLLIN, 0}, {listen_, POLLIN, 0}, {-1, 0, 0}};
            {
                std::lock_guard lock(mutex_);
                if (stop_)
                    return;
                if (client_ >= 0) {
                    fds[2].fd = client_;
                    fds[2].events = static_cast<short>((readingPaused_ ? 0 : POLLIN) | (out_.empty() ? 0 : POLLOUT));
                }
            }
            if (::poll(fds, 3, 1000) < 0)
                continue;
            if (fds[0].revents & POLLIN) {
                uint64_t n;
                (void)!::read(wake_, &n, sizeof n);
            }
            std::lock_guard lock(mutex_);
            if (fds[1].revents & POLLIN) {
                const int fd = ::accept(listen_, nullptr, nullptr);
                if (fd >= 0) {
                    if (client_ >= 0)
                        ::close(client_);
                    client_ = fd;
                    partial_.clear();
                }
                continue;
            }
            if (client_ < 0)
                continue;
            if (fds[2].revents & POLLIN) {
                char buf[65536];
                const ssize_t n = ::recv(client_, buf, sizeof buf, MSG_DONTWAIT);
                if (n <= 0) {
                    ::close(client_);
                    client_ = -1;
                    out_.clear();
                    sent_ = 0;
                    continue;
                }
                partial_.append(buf, static_cast<size_t>(n));
                size_t pos;
                while ((pos = partial_.find("\r\n")) != std::string::npos) {
                    lines_.push_back(partial_.substr(0, pos));
                    partial_.erase(0, pos + 2);
                }
            }
            if (!out_.empty() && (fds[2].revents & POLLOUT)) {
                const ssize_t n =
                    ::send(client_, out_.data() + sent_, out_.size() - sent_, MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n > 0)
                    sent_ += static_cast<size_t>(n);
                if (sent_ == out_.size()) {
                    out_.clear();
                    sent_ = 0;
                }
            }
            if (out_.empty() && closeWhenWritten_) {
                closeWhenWritten_ = false;
                ::close(client_);
                client_ = -1;
            }
        }
    }

    int listen_ = -1, wake_ = -1, client_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    bool stop_ = false, closeWhenWritten_ = false, readingPaused_ = false;
    std::string out_, partial_;
    size_t sent_ = 0;  // bytes of out_ already written
    std::vector<std::string> lines_;
};

}  // namespace guitest
