/*
 * Sends and receives UDP datagrams in batches through Linux's sendmmsg and recvmmsg, so that one
 * system call can carry many of them. Both directions build parallel arrays in which entry i of
 * the headers points at entry i of the addresses and buffers. The functions keep no state between
 * calls, and the caller owns the socket and the receive buffer. Drop counts reach ReceiveBatch
 * only on a socket where WatchDrops has succeeded.
 */
#include "DatagramBatch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace datagram_batch {

void SendToEach(std::intptr_t socket, std::string_view payload, const std::vector<uint32_t>& addresses,
                uint16_t port, std::vector<QueryPort::SendResult>& results)
{
    results.clear();
    const int fd = static_cast<int>(socket);
    std::vector<sockaddr_in> to(addresses.size());
    std::vector<mmsghdr> messages(addresses.size());
    // One iovec serves all messages, since the payload is the same; the cast is needed because
    // iov_base is not const, though sending only reads it.
    iovec query{const_cast<char*>(payload.data()), payload.size()};
    for (size_t i = 0; i < addresses.size(); ++i) {
        to[i].sin_family = AF_INET;
        to[i].sin_port = htons(port);
        to[i].sin_addr.s_addr = htonl(addresses[i]);
        messages[i].msg_hdr.msg_name = &to[i];
        messages[i].msg_hdr.msg_namelen = sizeof to[i];
        messages[i].msg_hdr.msg_iov = &query;
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    size_t done = 0;
    // A call may take only part of the rest, so the loop resumes at done. With five addresses, a
    // call returning 3 and then EAGAIN, results holds three Sent and one Full, and the fifth
    // address has no entry.
    while (done < messages.size()) {
        const int n = sendmmsg(fd, messages.data() + done, static_cast<unsigned>(messages.size() - done), MSG_DONTWAIT);
        if (n > 0) {
            results.insert(results.end(), static_cast<size_t>(n), QueryPort::SendResult::Sent);
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) {
            results.push_back(QueryPort::SendResult::Full);
            return;
        } else {
            // Any other failure concerns the first datagram of the rest.
            results.push_back(QueryPort::SendResult::Failed);
            // Stepping past the failed datagram lets the ones behind it still go out.
            ++done;
        }
    }
}

bool WaitReadable(std::intptr_t socket, int timeoutMs)
{
    pollfd p{static_cast<int>(socket), POLLIN, 0};
    // An error on the socket also counts as readable, as poll reports POLLERR unasked; a time-out
    // (0) or a failed poll (-1) gives false.
    return poll(&p, 1, timeoutMs) > 0;
}

bool WatchDrops(std::intptr_t socket)
{
    const int on = 1;
    return setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on) == 0;
}

size_t ReceiveBatch(std::intptr_t socket, char* buffer, size_t slotSize, size_t slots, std::vector<Received>& out,
                    uint32_t* dropCounter)
{
    out.clear();
    // Room for the drop counter's control message of each datagram.
    union Control {
        char bytes[CMSG_SPACE(sizeof(uint32_t))];
        cmsghdr align;
    };
    std::vector<mmsghdr> messages(slots);
    std::vector<iovec> iov(slots);
    std::vector<sockaddr_in> from(slots);
    // The union's cmsghdr member gives the bytes the alignment that the CMSG macros rely on.
    std::vector<Control> control(dropCounter ? slots : 0);
    for (size_t i = 0; i < slots; ++i) {
        iov[i] = {buffer + i * slotSize, slotSize};
        messages[i].msg_hdr.msg_name = &from[i];
        messages[i].msg_hdr.msg_namelen = sizeof from[i];
        messages[i].msg_hdr.msg_iov = &iov[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        if (dropCounter) {
            messages[i].msg_hdr.msg_control = control[i].bytes;
            messages[i].msg_hdr.msg_controllen = sizeof control[i].bytes;
        }
    }
    int n;
    do
        n = recvmmsg(static_cast<int>(socket), messages.data(), static_cast<unsigned>(slots), MSG_DONTWAIT, nullptr);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return 0;
    out.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i) {
        // A datagram longer than its slot is cut to it (MSG_TRUNC).
        out[i].length = std::min<size_t>(messages[i].msg_len, slotSize);
        out[i].sender = from[i].sin_family == AF_INET ? ntohl(from[i].sin_addr.s_addr) : 0;
        if (!dropCounter)
            continue;
        msghdr& h = messages[i].msg_hdr;
        // A later datagram's count overwrites an earlier one's, so the caller is left with the
        // last one found in the batch.
        for (cmsghdr* c = CMSG_FIRSTHDR(&h); c; c = CMSG_NXTHDR(&h, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
                c->cmsg_len >= CMSG_LEN(sizeof(uint32_t)))
                std::memcpy(dropCounter, CMSG_DATA(c), sizeof(uint32_t));
    }
    return out.size();
}

}  // namespace datagram_batch
