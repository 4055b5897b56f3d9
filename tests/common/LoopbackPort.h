#pragma once
// A loopback port for a server that must be told its port before it starts
// (a child process, or a client that is given the address of a server that
// is not there): the port the kernel picks for a socket bound to port 0,
// free when this returns.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testkit {

// type: SOCK_STREAM or SOCK_DGRAM; address: one of 127.0.0.0/8. 0 when no
// port could be had.
inline uint16_t FreeLoopbackPort(int type = SOCK_STREAM, const std::string& address = "127.0.0.1")
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 || (ntohl(a.sin_addr.s_addr) >> 24) != 127)
        return 0;
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

}  // namespace testkit
