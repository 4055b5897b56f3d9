/*
 * Works through a batch one datagram at a time with sendto or recvfrom, storing each size in
 * msg_len. An error that ends a batch is translated into errno, but it reaches the caller as -1
 * only if nothing was handled before it; otherwise the count so far is returned.
 */
#include "browser/BatchedDatagramsWindows.h"

#include <climits>

namespace {

void SetErrnoFromWinsock()
{
    switch (WSAGetLastError()) {
    case WSAEWOULDBLOCK:
        errno = EAGAIN;
        break;
    case WSAEINTR:
        errno = EINTR;
        break;
    case WSAENOBUFS:
        errno = ENOBUFS;
        break;
    case WSAEMSGSIZE:
        errno = EMSGSIZE;
        break;
    default:
        errno = EIO;
        break;
    }
}

// Winsock takes lengths as int; clamping keeps a huge size from turning negative.
int Length(std::size_t n)
{
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

}  // namespace

int sendmmsg(SOCKET fd, mmsghdr* messages, unsigned count, int)
{
    unsigned done = 0;
    for (; done < count; ++done) {
        msghdr& h = messages[done].msg_hdr;
        if (h.msg_iovlen != 1) {
            errno = EINVAL;
            break;
        }
        const int n = sendto(fd, static_cast<const char*>(h.msg_iov->iov_base), Length(h.msg_iov->iov_len), 0,
                             static_cast<const sockaddr*>(h.msg_name), h.msg_namelen);
        if (n == SOCKET_ERROR) {
            SetErrnoFromWinsock();
            break;
        }
        messages[done].msg_len = static_cast<unsigned>(n);
    }
    // If the third of five sends would block, this returns 2, and the caller meets the error on
    // retrying the rest.
    return done > 0 ? static_cast<int>(done) : -1;
}

int recvmmsg(SOCKET fd, mmsghdr* messages, unsigned count, int, void*)
{
    unsigned done = 0;
    // Resets use up attempts without filling a message, so the limit keeps a run of them from
    // holding the loop: 32 messages allow at most 64 receives.
    for (unsigned attempts = 0; done < count && attempts < 2 * count; ++attempts) {
        msghdr& h = messages[done].msg_hdr;
        if (h.msg_iovlen != 1) {
            errno = EINVAL;
            break;
        }
        // Goes in as the address buffer's capacity and comes back as the length used, so the
        // caller must set msg_namelen before each batch.
        int fromLength = h.msg_namelen;
        const int n = recvfrom(fd, static_cast<char*>(h.msg_iov->iov_base), Length(h.msg_iov->iov_len), 0,
                               static_cast<sockaddr*>(h.msg_name), &fromLength);
        if (n == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            // A datagram longer than the buffer arrives cut to it, as on
            // Linux; a reset reports an earlier send that could not be
            // delivered and says nothing about what is waiting.
            if (error == WSAEMSGSIZE) {
                h.msg_namelen = fromLength;
                messages[done++].msg_len = static_cast<unsigned>(h.msg_iov->iov_len);
                continue;
            }
            if (error == WSAECONNRESET)
                continue;
            SetErrnoFromWinsock();
            break;
        }
        h.msg_namelen = fromLength;
        messages[done++].msg_len = static_cast<unsigned>(n);
    }
    return done > 0 ? static_cast<int>(done) : -1;
}
