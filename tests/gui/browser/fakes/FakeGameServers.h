/*
 * The constructor binds the socket and starts a thread in Run, which drains waiting datagrams and
 * hands each one to Answer. Answer chooses a reply under mutex_, then either stores it in held_ or
 * sends it through SendFrom, which sets the source address. Release and SendUnasked call the same
 * SendFrom on the caller's thread, so two threads may send on one socket. mutex_ guards the reply
 * rules, the held answers and the kept queries; the counters are atomic and are read without it.
 */
#pragma once
// Game servers on loopback for tests and benchmarks: one UDP socket bound to
// every local address on a free port answers the status queries sent to any
// 127.x.y.z, from the address that was queried (IP_PKTINFO), as separate
// servers would. Runs its own thread; looks nothing up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fakes {

class FakeGameServers {
public:
    // Returns the datagram the server at this address answers with, or
    // nothing to stay silent. Called on the servers' thread.
    using ReplyFor = std::function<std::optional<std::string>(const std::string& address)>;

    struct Query {
        std::string to;      // the queried address
        std::string bytes;   // what was sent
        uint16_t fromPort;   // the sender's port
    };

    // The thread starts last because Run reads fd_ and wake_ as soon as it begins.
    FakeGameServers()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        // Without this option recvmsg delivers no IP_PKTINFO, and Answer could not tell which
        // server was asked.
        setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        // Asks for 8 << 20 = 8388608 bytes (8 MiB) each way, so that a burst can queue while the
        // thread is busy. Linux caps the request at its configured limit.
        int size = 8 << 20;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("cannot bind the fake game servers");
        // sin_port was left at 0, so bind picked the port; getsockname is how Port() learns which
        // one.
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        wake_ = eventfd(0, 0);
        thread_ = std::thread([this] { Run(); });
    }

    // The eventfd write ends the poll in Run. The join comes before the closes, so the thread
    // never works on a closed descriptor. Answers still held are dropped unsent.
    ~FakeGameServers()
    {
        uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
        thread_.join();
        close(fd_);
        close(wake_);
    }

    uint16_t Port() const { return port_; }

    // The callback runs while Answer holds mutex_, so it must not call methods that lock it, such
    // as SetReply or Hold: the mutex is not recursive. An empty function removes the callback.
    void SetReplyFor(ReplyFor f)
    {
        std::lock_guard lock(mutex_);
        replyFor_ = std::move(f);
    }

    // A fixed answer per address (others stay silent).
    void SetReply(const std::string& address, std::string datagram)
    {
        std::lock_guard lock(mutex_);
        fixed_[address] = std::move(datagram);
    }

    // While holding, answers wait until Release names their address.
    void Hold(bool on)
    {
        std::lock_guard lock(mutex_);
        // Turning this off affects later answers only; those already in held_ still wait for
        // Release.
        holding_ = on;
    }

    // Sends the held answers of this address, in the order they were held.
    void Release(const std::string& address)
    {
        // Matches are moved out under the lock and sent after it is dropped, so the system calls
        // do not keep Answer waiting.
        std::vector<Held> out;
        {
            std::lock_guard lock(mutex_);
            for (auto it = held_.begin(); it != held_.end();) {
                if (it->from == address) {
                    out.push_back(std::move(*it));
                    it = held_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const Held& h : out)
            SendFrom(h.from, h.to, h.datagram);
    }

    // A datagram from this address to a client port, unasked.
    void SendUnasked(const std::string& from, uint16_t toPort, const std::string& datagram)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(toPort);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        SendFrom(from, to, datagram);
    }

    std::vector<Query> Queries() const
    {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    size_t QueryCount() const { return queryCount_.load(); }
    size_t ReplyCount() const { return replyCount_.load(); }
    size_t HeldCount() const
    {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    // Keep every query for Queries() (tests) or only count them (benchmarks).
    void KeepQueries(bool on) { keepQueries_ = on; }

private:
    struct Held {
        std::string from;
        sockaddr_in to;
        std::string datagram;
    };

    void SendFrom(const std::string& from, const sockaddr_in& to, const std::string& datagram)
    {
        // CMSG_SPACE counts the padding after the data and sizes the buffer; CMSG_LEN below leaves
        // it out, as cmsg_len requires.
        char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        iovec iov{const_cast<char*>(datagram.data()), datagram.size()};
        msghdr msg{};
        msg.msg_name = const_cast<sockaddr_in*>(&to);
        msg.msg_namelen = sizeof to;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        // On sending, ipi_spec_dst is the source address. The interface index stays 0, which
        // leaves the choice of interface to routing.
        inet_pton(AF_INET, from.c_str(), &info.ipi_spec_dst);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
        // Counts only datagrams the kernel accepted, whether asked for, released or unasked.
        if (sendmsg(fd_, &msg, 0) >= 0)
            ++replyCount_;
    }

    void Run()
    {
        // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no query is cut short.
        std::vector<char> buf(65536);
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        while (true) {
            if (poll(fds, 2, -1) < 0)
                continue;
            // Checked before the socket, so a stop wins over queries that became readable in the
            // same poll.
            if (fds[1].revents)
                return;
            while (true) {
                sockaddr_in from{};
                char control[256];
                iovec iov{buf.data(), buf.size()};
                msghdr msg{};
                msg.msg_name = &from;
                msg.msg_namelen = sizeof from;
                msg.msg_iov = &iov;
                msg.msg_iovlen = 1;
                msg.msg_control = control;
                msg.msg_controllen = sizeof control;
                // Reads until the queue is empty, then returns to poll. A blocking read here would
                // miss the wake-up. An empty datagram gives n = 0 and still counts as a query.
                const ssize_t n = recvmsg(fd_, &msg, MSG_DONTWAIT);
                if (n < 0)
                    break;
                std::string to;
                for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                        in_pktinfo info;
                        std::memcpy(&info, CMSG_DATA(c), sizeof info);
                        char text[INET_ADDRSTRLEN];
                        inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
                        to = text;
                    }
                }
                Answer(to, from, std::string(buf.data(), static_cast<size_t>(n)));
            }
        }
    }

    void Answer(const std::string& to, const sockaddr_in& from, std::string bytes)
    {
        ++queryCount_;
        std::optional<std::string> reply;
        bool hold;
        {
            std::lock_guard lock(mutex_);
            if (keepQueries_)
                queries_.push_back({to, bytes, ntohs(from.sin_port)});
            // A per-address reply wins over the callback, which is not even called then.
            auto it = fixed_.find(to);
            if (it != fixed_.end())
                reply = it->second;
            else if (replyFor_)
                reply = replyFor_(to);
            // Copied under the lock so that storing and sending follow one decision; reading
            // holding_ again later could send an answer twice or lose it.
            hold = holding_;
            if (reply && hold)
                held_.push_back({to, from, *reply});
        }
        if (reply && !hold)
            SendFrom(to, from, *reply);
    }

    int fd_ = -1, wake_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    ReplyFor replyFor_;
    std::map<std::string, std::string> fixed_;
    bool holding_ = false;
    std::vector<Held> held_;
    std::vector<Query> queries_;
    // Atomic because KeepQueries sets it without taking mutex_.
    std::atomic<bool> keepQueries_{true};
    std::atomic<size_t> queryCount_{0}, replyCount_{0};
};

}  // namespace fakes
