#pragma once
// Many datagrams per system call on one UDP socket, where the platform
// offers it. The socket is the platform's handle (a file descriptor, a
// Winsock SOCKET) widened to intptr_t; addresses are IPv4 in host order.
// Only WaitReadable blocks.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "browser/BrowserPorts.h"

namespace datagram_batch {

// Sends payload to every address on port, in order; results as
// QueryPort::SendQueries gives them.
void SendToEach(std::intptr_t socket, std::string_view payload, const std::vector<uint32_t>& addresses,
                uint16_t port, std::vector<QueryPort::SendResult>& results);

struct Received {
    size_t length = 0;     // bytes of the datagram in its slot (cut to the slot)
    uint32_t sender = 0;   // IPv4 address, host order; 0 if not IPv4
};

// Waits up to timeoutMs for a datagram (or an error) to read; false when
// none came.
bool WaitReadable(std::intptr_t socket, int timeoutMs);

// Asks the system to count the datagrams it drops at the socket for want
// of buffer (Linux: SO_RXQ_OVFL). False where it cannot.
bool WatchDrops(std::intptr_t socket);

// Reads up to `slots` waiting datagrams into buffer, datagram i in bytes
// [i * slotSize, i * slotSize + out[i].length). Returns how many were read
// (0 when none was waiting or on an error); out holds that many entries.
// With drops watched, *dropCounter gets the system's count of datagrams
// dropped at the socket so far (it wraps at 2^32); left alone otherwise.
size_t ReceiveBatch(std::intptr_t socket, char* buffer, size_t slotSize, size_t slots, std::vector<Received>& out,
                    uint32_t* dropCounter = nullptr);

}  // namespace datagram_batch
