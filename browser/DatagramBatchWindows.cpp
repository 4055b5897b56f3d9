#include "DatagramBatch.h"

// Winsock has no calls that move many datagrams at once: a batch is a loop
// of single non-blocking sends or receives (the toolkit keeps the socket
// non-blocking), which ends at the first one that would block.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace datagram_batch {

void SendToEach(std::intptr_t socket, std::string_view payload, const std::vector<uint32_t>& addresses,
                uint16_t port, std::vector<QueryPort::SendResult>& results)
{
    results.clear();
    const auto s = static_cast<SOCKET>(socket);
    const int length = static_cast<int>(std::min<size_t>(payload.size(), INT_MAX));
    for (const uint32_t address : addresses) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(address);
        if (sendto(s, payload.data(), length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) != SOCKET_ERROR) {
            results.push_back(QueryPort::SendResult::Sent);
            continue;
        }
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK || error == WSAENOBUFS) {
            results.push_back(QueryPort::SendResult::Full);
            return;
        }
        // Any other failure concerns this datagram only.
        results.push_back(QueryPort::SendResult::Failed);
    }
}

bool WaitReadable(std::intptr_t socket, int timeoutMs)
{
    WSAPOLLFD p{};
    p.fd = static_cast<SOCKET>(socket);
    p.events = POLLRDNORM;
    return WSAPoll(&p, 1, timeoutMs) > 0;
}

bool WatchDrops(std::intptr_t)
{
    // Winsock keeps no count of the datagrams it drops.
    return false;
}

size_t ReceiveBatch(std::intptr_t socket, char* buffer, size_t slotSize, size_t slots, std::vector<Received>& out,
                    uint32_t*)
{
    out.clear();
    const auto s = static_cast<SOCKET>(socket);
    const int length = static_cast<int>(std::min<size_t>(slotSize, INT_MAX));
    // A port-unreachable report from an earlier send arrives as a failed
    // receive (WSAECONNRESET) and says nothing about what is waiting; the
    // bound keeps a flood of them from holding the loop.
    for (size_t attempts = 0; out.size() < slots && attempts < 2 * slots; ++attempts) {
        sockaddr_in from{};
        int fromLength = sizeof from;
        char* slot = buffer + out.size() * slotSize;
        const int n = recvfrom(s, slot, length, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        Received r;
        if (n == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            if (error == WSAECONNRESET)
                continue;
            if (error != WSAEMSGSIZE)
                break;
            // A datagram longer than its slot arrives cut to it.
            r.length = static_cast<size_t>(length);
        } else {
            r.length = static_cast<size_t>(n);
        }
        r.sender = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
        out.push_back(r);
    }
    return out.size();
}

}  // namespace datagram_batch
