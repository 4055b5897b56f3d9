// Loaded with LD_PRELOAD into a program being measured: its setsockopt
// grants at most the receive buffer a stock Linux system gives
// (net.core.rmem_max = 212,992 bytes), whatever this machine's limit is, so
// that the program runs as on a player's system. Everything else goes to the
// system's setsockopt unchanged.
#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>

namespace {
constexpr int kStockReceiveBuffer = 212992;
using SetSockOpt = int (*)(int, int, int, const void*, socklen_t);
}  // namespace

extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t length)
{
    static const auto next = reinterpret_cast<SetSockOpt>(dlsym(RTLD_NEXT, "setsockopt"));
    if (level == SOL_SOCKET && (name == SO_RCVBUF || name == SO_RCVBUFFORCE) && value &&
        length >= static_cast<socklen_t>(sizeof(int))) {
        int capped = std::min(*static_cast<const int*>(value), kStockReceiveBuffer);
        return next(fd, level, SO_RCVBUF, &capped, sizeof capped);
    }
    return next(fd, level, name, value, length);
}
