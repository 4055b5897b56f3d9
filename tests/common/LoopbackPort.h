#pragma once
// Loopback ports for test servers: the port the kernel picks for a socket
// bound to port 0, kept by the socket or, for a server that must be told
// its port before it starts (a child process, or a client that is given the
// address of a server that is not there), free when FreeLoopbackPort
// returns.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testkit {

// Binds `fd` (an AF_INET socket) to `address`, one of 127.0.0.0/8, on a
// port the kernel picks, and returns that port; 0 when it cannot. The test
// servers on loopback take their ports this way.
inline uint16_t BindLoopback(int fd, const std::string& address = "127.0.0.1")
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 || (ntohl(a.sin_addr.s_addr) >> 24) != 127)
        return 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// type: SOCK_STREAM or SOCK_DGRAM. 0 when no port could be had.
inline uint16_t FreeLoopbackPort(int type = SOCK_STREAM, const std::string& address = "127.0.0.1")
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const uint16_t port = BindLoopback(fd, address);
    ::close(fd);
    return port;
}

}  // namespace testkit
