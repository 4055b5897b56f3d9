#pragma once
// The server loop of quenlo-devnet: one TCP listener for the global server's
// clients and one UDP socket that answers the status queries of every game
// server, driven by one epoll set on one thread.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DevnetOptions.h"
#include "DevnetWorld.h"

namespace devnet {

using Clock = std::chrono::steady_clock;

constexpr size_t kBatch = 256;                 // datagrams per recvmmsg/sendmmsg
constexpr size_t kBatchesPerWake = 64;         // then the TCP side gets a turn
constexpr size_t kMaxPendingReplies = 1000000; // delayed replies waiting at once
constexpr size_t kMinClientBacklog = 8u << 20; // bytes a slow global client may fall behind

struct Client {
    int fd = -1;
    std::string peer;
    std::string out;
    size_t sent = 0;
    bool watchingOutput = false;
    bool listed = false;
    Clock::time_point listAt;
};

struct PendingReply {
    Clock::time_point due;
    uint32_t server;
    sockaddr_in to;
    bool operator>(const PendingReply& o) const { return due > o.due; }
};

class DevnetServer {
public:
    explicit DevnetServer(const Options& o) : o_(o), world_(o.world) {}
    ~DevnetServer();
    DevnetServer(const DevnetServer&) = delete;
    DevnetServer& operator=(const DevnetServer&) = delete;

    // Serves until `stop` is set (from a signal handler); nonzero when the
    // sockets cannot be opened or waiting fails.
    int Run(const volatile sig_atomic_t& stop);

private:
    bool Open();
    void Log(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void List(Client& c);
    void ListDue(Clock::time_point now);
    void Accept();
    void Flush(Client& c);
    void Close(int fd, const char* why);
    void Watch(Client& c, bool output);
    void Broadcast(const std::string& bytes);
    void ReadClient(Client& c);
    void ServeQueries();
    void SendDue(Clock::time_point now);
    void QueueReply(const GameServer& s, const sockaddr_in& to);
    void FlushReplies();
    void Drift(Clock::time_point now);
    size_t Backlog() const;

    Options o_;
    World world_;
    int epoll_ = -1, listen_ = -1, udp_ = -1;
    std::unordered_map<int, Client> clients_;
    std::priority_queue<PendingReply, std::vector<PendingReply>, std::greater<>> pending_;
    Clock::time_point nextDrift_;
    double driftInterval_ = 0;

    // Outgoing replies of one batch.
    struct SendSlot {
        std::string data;
        sockaddr_in to;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        iovec iov;
    };
    std::vector<SendSlot> send_ = std::vector<SendSlot>(kBatch);
    std::vector<mmsghdr> sendHeaders_ = std::vector<mmsghdr>(kBatch);
    size_t sendCount_ = 0;
    unsigned long long answered_ = 0, dropped_ = 0;

    // Loss on the way (--loss-percent), and what reached the servers.
    bool Lost();
    std::minstd_rand lossRng_{std::random_device{}()};
    unsigned long long queries_ = 0, lostQueries_ = 0, lostReplies_ = 0;
    std::unordered_set<uint32_t> answeredServers_;  // with a reply that was not lost
};

}  // namespace devnet
