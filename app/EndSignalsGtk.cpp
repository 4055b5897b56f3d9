/*
 * Carries a signal into the GLib main loop through a pipe: the handler writes a byte, and the
 * loop's watch on the read end runs the stored callback. The first call sets this up, and later
 * calls only replace the callback.
 */
#include "app/EndSignals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

int wakeWrite = -1;
std::function<void()>* endHandler = nullptr;

void OnSignal(int signal)
{
    // The write may change errno, which the interrupted code may still need.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Non-blocking: a full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t n = ::write(wakeWrite, &byte, 1);
    errno = saved;
}

gboolean OnWake(gint fd, GIOCondition, gpointer)
{
    char bytes[64];
    // Empties the pipe, so signals already queued lead to one callback together.
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    if (endHandler && *endHandler)
        (*endHandler)();
    return G_SOURCE_CONTINUE;
}

}  // namespace

void WatchEndSignals(std::function<void()> onEnd)
{
    if (endHandler) {
        *endHandler = std::move(onEnd);
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeWrite = fds[1];
    endHandler = new std::function<void()>(std::move(onEnd));  // lives as long as the process
    g_unix_fd_add(fds[0], G_IO_IN, &OnWake, nullptr);

    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
