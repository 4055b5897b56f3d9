#pragma once
// A global server on 127.0.0.1 and a free port, for tests and benchmarks:
// it accepts connections and writes what it is told to the latest client,
// from a thread of its own, so that the GUI thread can keep reading.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/common/LoopbackPort.h"

namespace fakes {

// One message of the global server's stream: type, payload, NUL.
inline std::string ListedMessage(int id, const std::string& address, const std::string& port)
{
    return "0" + std::to_string(id) + "\xAC" + address + "\xAC" + port + std::string(1, '\0');
}
inline std::string ChangedMessage(int id) { return "1" + std::to_string(id) + std::string(1, '\0'); }
inline std::string RemovedMessage(int id) { return "2" + std::to_string(id) + std::string(1, '\0'); }

// Distinct loopback addresses for up to 15 million servers, none of them
// 127.0.0.1.
inline std::string ServerAddress(int i)
{
    return "127." + std::to_string(i / 62500) + "." + std::to_string(i / 250 % 250) + "." +
           std::to_string(2 + i % 250);
}

class FakeGlobalServer {
public:
    FakeGlobalServer()
    {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        port_ = testkit::BindLoopback(listen_);
        if (port_ == 0 || listen(listen_, 8) != 0)
            throw std::runtime_error("cannot listen for the fake global server");
        wake_ = eventfd(0, 0);
        thread_ = std::thread([this] { Run(); });
    }

    ~FakeGlobalServer()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        thread_.join();
        if (client_ >= 0)
            close(client_);
        close(listen_);
        close(wake_);
    }

    uint16_t Port() const { return port_; }
    int Accepted() const { return accepted_.load(); }

    // Bytes written to every new client as soon as it is accepted.
    void SetGreeting(std::string bytes)
    {
        std::lock_guard lock(mutex_);
        greeting_ = std::move(bytes);
    }

    // Bytes for the current client.
    void Send(std::string bytes)
    {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back({false, std::move(bytes)});
        }
        Wake();
    }

    // Closes the current client's connection after what was sent before.
    void CloseClient()
    {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back({true, {}});
        }
        Wake();
    }

    // When the last greeting started to be written.
    std::chrono::steady_clock::time_point GreetingStart() const
    {
        std::lock_guard lock(mutex_);
        return greetingStart_;
    }
    // Whether everything asked for so far has been written.
    bool Idle() const
    {
        std::lock_guard lock(mutex_);
        return commands_.empty() && !busy_;
    }

private:
    struct Command {
        bool close;
        std::string bytes;
    };

    void Wake()
    {
        uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
    }

    void WriteAll(const std::string& bytes)
    {
        size_t done = 0;
        while (client_ >= 0 && done < bytes.size()) {
            ssize_t n = send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }

    void Run()
    {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (true) {
            poll(fds, 2, -1);
            if (fds[1].revents) {
                uint64_t v;
                (void)!read(wake_, &v, sizeof v);
            }
            if (fds[0].revents) {
                int c = accept(listen_, nullptr, nullptr);
                if (c >= 0) {
                    std::string greeting;
                    {
                        std::lock_guard lock(mutex_);
                        if (client_ >= 0)
                            close(client_);
                        client_ = c;
                        greeting = greeting_;
                        greetingStart_ = std::chrono::steady_clock::now();
                        busy_ = true;
                    }
                    ++accepted_;
                    WriteAll(greeting);
                    std::lock_guard lock(mutex_);
                    busy_ = false;
                }
            }
            while (true) {
                Command cmd;
                {
                    std::lock_guard lock(mutex_);
                    if (stop_)
                        return;
                    if (commands_.empty())
                        break;
                    cmd = std::move(commands_.front());
                    commands_.pop_front();
                    busy_ = true;
                }
                if (cmd.close) {
                    if (client_ >= 0)
                        close(client_);
                    client_ = -1;
                } else {
                    WriteAll(cmd.bytes);
                }
                std::lock_guard lock(mutex_);
                busy_ = false;
            }
        }
    }

    int listen_ = -1, wake_ = -1, client_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<Command> commands_;
    std::string greeting_;
    std::chrono::steady_clock::time_point greetingStart_;
    bool stop_ = false;
    bool busy_ = false;
    std::atomic<int> accepted_{0};
};

}  // namespace fakes
