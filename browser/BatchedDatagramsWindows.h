#pragma once
// The batched datagram calls of Linux (sendmmsg, recvmmsg) and the few
// socket declarations the server browser uses, on Winsock. Winsock has no
// batched calls: each batch is a loop of single non-blocking sends or
// receives, which ends at the first one that would block. Failures are
// reported through errno with the Linux codes the caller checks (EAGAIN for
// "would block", ENOBUFS for "no buffer space").
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cerrno>
#include <cstddef>

struct iovec {
    void* iov_base;
    std::size_t iov_len;
};

struct msghdr {
    void* msg_name;
    int msg_namelen;
    iovec* msg_iov;
    std::size_t msg_iovlen;  // only one buffer per message is supported
};

struct mmsghdr {
    msghdr msg_hdr;
    unsigned msg_len;
};

// The socket is non-blocking already (the toolkit makes it so).
#ifndef MSG_DONTWAIT
#define MSG_DONTWAIT 0
#endif

// Both return the number of messages handled, or -1 with errno set when
// the first one fails.
int sendmmsg(SOCKET fd, mmsghdr* messages, unsigned count, int flags);
int recvmmsg(SOCKET fd, mmsghdr* messages, unsigned count, int flags, void* timeout);
