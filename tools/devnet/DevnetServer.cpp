/*
 * Plays the global server and all the game servers in one thread. TCP clients get the server list
 * and then its changes, while one UDP socket answers status queries for each game server's
 * address. Run opens the sockets and loops on epoll, sleeping no longer than until the next
 * listing, delayed reply or change is due. Flush, List and ReadClient can close a client and erase
 * it from clients_, so a Client reference must not be used after them without a new lookup.
 * Replies collect in send_ and leave when the batch is full or FlushReplies is called.
 */
#include "DevnetServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "DevnetWire.h"

namespace devnet {

namespace {

// Address and port are in host byte order throughout this code; they are turned to network order
// here.
sockaddr_in Endpoint(uint32_t address, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

// Asks the system for the port, since an option of 0 lets bind choose a free one.
uint16_t BoundPort(int fd)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// If both calls fail the socket keeps its default size, and the server still runs.
void LargeBuffer(int fd, int option, int forceOption, int bytes)
{
    // Root may go past the system's limit; everyone else gets up to it.
    if (setsockopt(fd, SOL_SOCKET, forceOption, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, option, &bytes, sizeof bytes);
}

}  // namespace

// Open can fail halfway, so descriptors that were never opened are below zero and skipped.
DevnetServer::~DevnetServer()
{
    for (auto& [fd, c] : clients_)
        close(fd);
    for (int fd : {udp_, listen_, epoll_})
        if (fd >= 0)
            close(fd);
}

// Takes a printf format. The --quiet option silences these lines only; errors while opening the
// sockets are printed directly and still appear.
void DevnetServer::Log(const char* fmt, ...)
{
    if (o_.quiet)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::fputs("quenlo-devnet: ", stderr);
    if (o_.logTimes) {
        // CLOCK_MONOTONIC, which other processes on the machine can read
        // too: a benchmark relates these lines to its own measurements.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Microseconds with leading zeros: 5 s and 1234567 ns print as [5.001234].
        std::fprintf(stderr, "[%lld.%06ld] ", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    }
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
    va_end(ap);
}

// Prints the reason and returns false on failure, leaving whatever is already open to the
// destructor.
bool DevnetServer::Open()
{
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    udp_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (epoll_ < 0 || listen_ < 0 || udp_ < 0) {
        std::perror("quenlo-devnet: socket");
        return false;
    }
    int one = 1;
    // Lets a restarted server bind its port while old connections are still in TIME_WAIT.
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in tcp = Endpoint(o_.bind, o_.globalPort);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&tcp), sizeof tcp) != 0 || listen(listen_, 128) != 0) {
        std::fprintf(stderr, "quenlo-devnet: cannot listen on %s:%u: %s\n", AddressText(o_.bind).c_str(),
                     unsigned(o_.globalPort), std::strerror(errno));
        return false;
    }
    // The wildcard address, because one socket serves every game server's
    // address; replies only ever go to loopback senders.
    setsockopt(udp_, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    // Must be set before bind, and by each process that wants to share the port.
    if (o_.shareQueries)
        setsockopt(udp_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    // 32 MiB each way, to hold bursts of queries and replies that come faster than the loop turns.
    LargeBuffer(udp_, SO_RCVBUF, SO_RCVBUFFORCE, 32 << 20);
    LargeBuffer(udp_, SO_SNDBUF, SO_SNDBUFFORCE, 32 << 20);
    sockaddr_in any = Endpoint(INADDR_ANY, o_.queryPort);
    if (bind(udp_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        std::fprintf(stderr, "quenlo-devnet: cannot bind UDP port %u: %s\n", unsigned(o_.queryPort),
                     std::strerror(errno));
        return false;
    }
    epoll_event ev{};
    // Level-triggered, since EPOLLET is not set: a socket with data left is reported again, so a
    // handler may stop before it has read everything.
    ev.events = EPOLLIN;
    ev.data.fd = listen_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev);
    ev.data.fd = udp_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, udp_, &ev);
    return true;
}

// The most unsent bytes a client may have when changes are added. It allows 48 bytes for a server:
// 100000 servers give 9600000 bytes, and a small world gets kMinClientBacklog instead.
size_t DevnetServer::Backlog() const
{
    // Room for the whole list twice, so that a client still reading it can
    // take the changes that arrive meanwhile.
    return std::max(kMinClientBacklog, world_.Servers().size() * 2 * 48);
}

// Output is watched only while bytes are waiting. An idle socket is nearly always writable, so
// watching it all the time would wake the loop without end. The remembered state saves a system
// call when nothing changes.
void DevnetServer::Watch(Client& c, bool output)
{
    if (c.watchingOutput == output)
        return;
    epoll_event ev{};
    ev.events = uint32_t(EPOLLIN | EPOLLRDHUP) | (output ? uint32_t(EPOLLOUT) : 0u);
    ev.data.fd = c.fd;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
    c.watchingOutput = output;
}

// Ends the Client, so references to it are dead afterwards. An unknown descriptor is ignored.
void DevnetServer::Close(int fd, const char* why)
{
    auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    // Logged before the erase, because the peer's name lives in the entry; the entry still counts,
    // hence the minus one.
    Log("client %s %s (%zu left)", it->second.peer.c_str(), why, clients_.size() - 1);
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    clients_.erase(it);
}

// Sends as much as the socket takes and leaves the rest for the next EPOLLOUT. On a real error the
// client is closed, and `c` no longer exists when this returns.
void DevnetServer::Flush(Client& c)
{
    while (c.sent < c.out.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and by default end the process.
        ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0 && errno == EINTR)
            continue;
        Close(c.fd, "lost");
        return;
    }
    if (c.sent == c.out.size()) {
        c.out.clear();
        c.sent = 0;
        Watch(c, false);
        return;
    }
    // Erasing moves all the remaining bytes, so the sent part is cut off only once it passes 1
    // MiB; until then c.sent just skips it.
    if (c.sent > (1u << 20)) {
        c.out.erase(0, c.sent);
        c.sent = 0;
    }
    Watch(c, true);
}

// The listening socket does not block, so this takes waiting connections until accept4 fails,
// normally because none are left.
void DevnetServer::Accept()
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::string name = AddressText(ntohl(peer.sin_addr.s_addr)) + ":" + std::to_string(ntohs(peer.sin_port));
        // Accepted and closed at once. Left in the queue, the connection would keep the listening
        // socket readable and wake the loop again and again.
        if (clients_.size() >= o_.maxClients) {
            Log("client %s refused: %zu clients already", name.c_str(), clients_.size());
            close(fd);
            continue;
        }
        Client c;
        c.fd = fd;
        c.peer = name;
        c.listAt = Clock::now() + std::chrono::milliseconds(o_.listingDelayMs);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
        // `c` is moved from here, so the listing below must use the entry in the map.
        auto& stored = clients_[fd] = std::move(c);
        Log("client %s connected (%zu clients)", name.c_str(), clients_.size());
        if (o_.listingDelayMs == 0)
            List(stored);
    }
}

void DevnetServer::List(Client& c)
{
    // Set first, so that neither ListDue nor the timeout in Run considers this client again.
    c.listed = true;
    c.out.reserve(c.out.size() + world_.Servers().size() * 28);
    std::string listing;
    for (const auto& s : world_.Servers())
        AppendListedMessage(listing, s.id, s.addressText, s.portText);
    // Changes that happened before the listing went out come after it.
    c.out.insert(0, listing);
    Log("client %s: listing %zu servers", c.peer.c_str(), world_.Servers().size());
    Flush(c);
}

// Descriptors are gathered first because List can erase a client, which would break a loop over
// the map. With no listing delay Accept has already listed the clients.
void DevnetServer::ListDue(Clock::time_point now)
{
    std::vector<int> due;
    for (auto& [fd, c] : clients_)
        if (!c.listed && c.listAt <= now)
            due.push_back(fd);
    for (int fd : due) {
        auto it = clients_.find(fd);
        if (it != clients_.end())
            List(it->second);
    }
}

// Reading is also how a hang-up is noticed: recv returns 0 and the client is closed. The caller
// must look the client up again afterwards.
void DevnetServer::ReadClient(Client& c)
{
    // The browser never sends anything; whatever comes is read and dropped.
    char junk[4096];
    for (;;) {
        ssize_t n = recv(c.fd, junk, sizeof junk, 0);
        if (n > 0)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        Close(c.fd, "disconnected");
        return;
    }
}

void DevnetServer::Broadcast(const std::string& bytes)
{
    if (bytes.empty())
        return;
    // A copy of the descriptors, since Close and Flush below can erase entries from the map.
    std::vector<int> fds;
    for (auto& [fd, c] : clients_)
        fds.push_back(fd);
    for (int fd : fds) {
        auto it = clients_.find(fd);
        if (it == clients_.end())
            continue;
        Client& c = it->second;
        // Counts the unsent bytes plus the new ones. With a limit of 96000, a client with 90000
        // waiting is dropped when 8000 more arrive. This bounds the memory that a client which
        // stops reading can take.
        if (c.out.size() - c.sent + bytes.size() > Backlog()) {
            Close(fd, "dropped: too far behind");
            continue;
        }
        c.out += bytes;
        Flush(c);
    }
}

// Sends the queued replies and empties the queue. sendmmsg may send only some of them, so the loop
// goes on from the first one left.
void DevnetServer::FlushReplies()
{
    size_t done = 0;
    int waits = 0;
    while (done < sendCount_) {
        int n = sendmmsg(udp_, sendHeaders_.data() + done, unsigned(sendCount_ - done), 0);
        if (n > 0) {
            done += size_t(n);
            answered_ += unsigned(n);
            continue;
        }
        // A full socket is waited for at most 20 times 5 ms, 100 ms in one call. After that each
        // reply that still cannot be sent is counted as dropped, so a jam cannot hold up the loop
        // for good.
        if (n < 0 && (errno == EAGAIN || errno == ENOBUFS) && waits < 20) {
            pollfd p{udp_, POLLOUT, 0};
            poll(&p, 1, 5);
            ++waits;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ++done;  // this one cannot be sent (the sender went away): skip it
        ++dropped_;
    }
    sendCount_ = 0;
}

// At 10 percent the draws 0 to 9 out of 0 to 99 are losses. Query and reply are drawn separately,
// so about 81 of 100 queries then get an answer. At 0 no random number is drawn.
bool DevnetServer::Lost()
{
    return o_.lossPercent && std::uniform_int_distribution<unsigned>(0, 99)(lossRng_) < o_.lossPercent;
}

// Fills the next slot and its header. The header points into the slot, so slots must stay in place
// until FlushReplies has run. The caller flushes the last, partly filled batch.
void DevnetServer::QueueReply(const GameServer& s, const sockaddr_in& to)
{
    if (Lost()) {
        ++lostReplies_;
        return;
    }
    answeredServers_.insert(s.address);
    SendSlot& slot = send_[sendCount_];
    slot.data.clear();
    world_.AppendReply(slot.data, s);
    slot.to = to;
    slot.iov = {slot.data.data(), slot.data.size()};
    std::memset(slot.control, 0, sizeof slot.control);
    mmsghdr& h = sendHeaders_[sendCount_];
    h = {};
    h.msg_hdr.msg_name = &slot.to;
    h.msg_hdr.msg_namelen = sizeof slot.to;
    h.msg_hdr.msg_iov = &slot.iov;
    h.msg_hdr.msg_iovlen = 1;
    h.msg_hdr.msg_control = slot.control;
    // Set before CMSG_FIRSTHDR, which looks at this length and gives null when it is too small for
    // a header.
    h.msg_hdr.msg_controllen = sizeof slot.control;
    cmsghdr* cm = CMSG_FIRSTHDR(&h.msg_hdr);
    cm->cmsg_level = IPPROTO_IP;
    cm->cmsg_type = IP_PKTINFO;
    cm->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    // Fields in order: no interface, the local source address (the server's
    // own, so that the reply leaves from the address that was asked), and
    // the header destination, which sending ignores.
    in_pktinfo info{0, {htonl(s.address)}, {0}};
    std::memcpy(CMSG_DATA(cm), &info, sizeof info);
    // Flushing at a full batch keeps the next index inside the slots.
    if (++sendCount_ == kBatch)
        FlushReplies();
}

// Reads queries in batches and answers each in the name of the address it was sent to. Anything
// but the exact query from a loopback sender is passed over in silence, as are queries to unknown
// or silent servers.
void DevnetServer::ServeQueries()
{
    struct RecvSlot {
        char data[64];
        sockaddr_in from;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo)) + 64];
        iovec iov;
    };
    // Kept between calls to avoid allocating on every wake, and never resized, because the headers
    // point into the slots.
    static std::vector<RecvSlot> slots(kBatch);
    static std::vector<mmsghdr> headers(kBatch);
    const auto now = Clock::now();
    // The number of rounds is limited so that clients and due work get their turn during a flood.
    // Queries left in the socket wake the loop again.
    for (size_t round = 0; round < kBatchesPerWake; ++round) {
        for (size_t i = 0; i < kBatch; ++i) {
            slots[i].iov = {slots[i].data, sizeof slots[i].data};
            // recvmmsg overwrites the lengths and flags, so each header is set up afresh for every
            // round.
            headers[i] = {};
            headers[i].msg_hdr.msg_name = &slots[i].from;
            headers[i].msg_hdr.msg_namelen = sizeof slots[i].from;
            headers[i].msg_hdr.msg_iov = &slots[i].iov;
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_control = slots[i].control;
            headers[i].msg_hdr.msg_controllen = sizeof slots[i].control;
        }
        int n = recvmmsg(udp_, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
        if (n <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            const msghdr& m = headers[i].msg_hdr;
            const RecvSlot& slot = slots[i];
            if (headers[i].msg_len != kStatusQuery.size() || (m.msg_flags & MSG_TRUNC) ||
                std::memcmp(slot.data, kStatusQuery.data(), kStatusQuery.size()) != 0)
                continue;
            if (m.msg_namelen < sizeof(sockaddr_in) || !IsLoopback(ntohl(slot.from.sin_addr.s_addr)))
                continue;
            uint32_t destination = 0;
            bool known = false;
            // The socket is bound to the wildcard address, so only this control message tells
            // which game server was asked. Without it there is nobody to answer for.
            for (cmsghdr* cm = CMSG_FIRSTHDR(const_cast<msghdr*>(&m)); cm; cm = CMSG_NXTHDR(const_cast<msghdr*>(&m), cm)) {
                if (cm->cmsg_level == IPPROTO_IP && cm->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(cm), sizeof info);
                    destination = ntohl(info.ipi_addr.s_addr);
                    known = true;
                }
            }
            if (!known)
                continue;
            // Counts valid queries, including those that are then lost or go to an address without
            // a server.
            ++queries_;
            if (Lost()) {
                ++lostQueries_;
                continue;
            }
            const GameServer* s = world_.FindByAddress(destination);
            if (!s || s->silent)
                continue;
            if (unsigned delay = world_.ReplyDelayMs(*s)) {
                // The server is kept by its address, not by pointer, because it may be removed
                // before the reply is due. The limit on waiting replies bounds the memory; beyond
                // it a reply counts as dropped.
                if (pending_.size() < kMaxPendingReplies)
                    pending_.push({now + std::chrono::milliseconds(delay), destination, slot.from});
                else
                    ++dropped_;
                continue;
            }
            QueueReply(*s, slot.from);
        }
        FlushReplies();
        // A batch that was not filled means the socket was empty, so another call would most
        // likely find nothing.
        if (size_t(n) < kBatch)
            break;
    }
}

// Relies on the top of pending_ being the earliest reply, so it can stop at the first one that is
// not yet due.
void DevnetServer::SendDue(Clock::time_point now)
{
    while (!pending_.empty() && pending_.top().due <= now) {
        // Copied, since pop destroys the entry.
        PendingReply r = pending_.top();
        pending_.pop();
        // A server removed in the meantime no longer answers.
        if (const GameServer* s = world_.FindByAddress(r.server); s && !s->silent)
            QueueReply(*s, r.to);
    }
    FlushReplies();
}

// Makes all the changes that are due and sends their messages in one broadcast.
void DevnetServer::Drift(Clock::time_point now)
{
    if (driftInterval_ <= 0 || now < nextDrift_)
        return;
    std::string messages;
    size_t steps = 0;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(driftInterval_));
    // The cap keeps one call finite when the interval is tiny or the loop was held up for long.
    while (nextDrift_ <= now && steps < 100000) {
        WorldEvent e = world_.Drift();
        switch (e.kind) {
        case WorldEvent::Kind::Changed:
            // An id of 0 gives no message, so this change is not announced to the clients.
            if (e.id)
                AppendChangedMessage(messages, e.id);
            break;
        case WorldEvent::Kind::Removed:
            AppendRemovedMessage(messages, e.id);
            break;
        case WorldEvent::Kind::Added: {
            // Drift has just appended the new server, so it is the last in the list.
            const GameServer& s = world_.Servers().back();
            AppendListedMessage(messages, s.id, s.addressText, s.portText);
            break;
        }
        }
        nextDrift_ += step;
        ++steps;
    }
    if (now - nextDrift_ > std::chrono::seconds(1))
        nextDrift_ = now;  // fell behind: do not make up for it in a burst
    Broadcast(messages);
}

// Returns 1 when opening or waiting fails and 0 once `stop` is set. `stop` has the type a signal
// handler may write, and it is checked once per turn of the loop.
int DevnetServer::Run(const volatile sig_atomic_t& stop)
{
    if (!Open())
        return 1;
    const auto& servers = world_.Servers();
    std::printf("quenlo-devnet ready: global %s:%u status *:%u servers %zu first %s\n", AddressText(o_.bind).c_str(),
                unsigned(BoundPort(listen_)), unsigned(BoundPort(udp_)), servers.size(),
                servers.empty() ? "-" : servers.front().addressText.c_str());
    // Output to a pipe is buffered, so without this a program waiting for the ready line might not
    // see it.
    std::fflush(stdout);
    if (o_.changeRate > 0) {
        driftInterval_ = 1.0 / o_.changeRate;
        nextDrift_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(driftInterval_));
    }
    std::vector<epoll_event> events(64);
    while (!stop) {
        auto now = Clock::now();
        // At most one second of sleep, so `stop` is noticed within about that time even if no
        // signal interrupts the wait.
        int timeout = 1000;
        auto until = [&](Clock::time_point t) {
            // Rounded up: 0.4 ms becomes 1 ms. Rounded down it would be 0, and the loop would spin
            // until the moment came.
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(t - now).count();
            timeout = std::min<int>(timeout, int(std::max<long long>(0, ms)));
        };
        if (!pending_.empty())
            until(pending_.top().due);
        if (driftInterval_ > 0)
            until(nextDrift_);
        for (const auto& [fd, c] : clients_)
            if (!c.listed)
                until(c.listAt);
        int n = epoll_wait(epoll_, events.data(), int(events.size()), timeout);
        // An interrupted wait is no error. n is then -1, so the event loop below does nothing and
        // the due work still runs.
        if (n < 0 && errno != EINTR) {
            std::perror("quenlo-devnet: epoll_wait");
            return 1;
        }
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listen_) {
                Accept();
            } else if (fd == udp_) {
                ServeQueries();
            } else {
                auto it = clients_.find(fd);
                // An event may be for a client that was closed earlier in the same round.
                if (it == clients_.end())
                    continue;
                if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
                    ReadClient(it->second);
                // ReadClient may have closed the client, so the old iterator must not be used.
                it = clients_.find(fd);
                if (it != clients_.end() && (events[i].events & EPOLLOUT))
                    Flush(it->second);
            }
        }
        // Read again because the handlers took time. Listing comes before Drift, so a client
        // listed now gets the world as it stood and then this round's changes.
        now = Clock::now();
        ListDue(now);
        SendDue(now);
        Drift(now);
    }
    Log("stopping: %llu replies sent, %llu dropped, %llu queries, %llu queries and %llu replies lost, %zu servers "
        "answered",
        answered_, dropped_, queries_, lostQueries_, lostReplies_, answeredServers_.size());
    return 0;
}


}  // namespace devnet
