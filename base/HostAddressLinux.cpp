/*
 * Gets an IPv4 address from a host name with getaddrinfo or from dotted text with inet_pton, and
 * converts both from network to host byte order.
 */
#include "HostAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

std::optional<uint32_t> ResolveHostIPv4(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    std::optional<uint32_t> address;
    for (const addrinfo* a = found; a && !address; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in))
            address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    // The address was copied out by value, so it outlives the list.
    freeaddrinfo(found);
    return address;
}

std::optional<uint32_t> NumericIPv4(const std::string& host)
{
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) != 1)
        return std::nullopt;
    return ntohl(a.s_addr);
}
