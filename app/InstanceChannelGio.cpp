// InstanceChannel.h on a local (Unix) socket, served from GLib's main loop
// (the one wxGTK runs) with GIO's asynchronous reads.
#include "app/InstanceChannel.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "app/ShowRequest.h"

namespace {

// At most this many second starts are heard at a time; a peer that says
// nothing is dropped after the timeout.
constexpr size_t kMaxConnections = 4;
constexpr guint kPeerTimeoutSeconds = 2;
constexpr int kAnswerTimeoutMs = 4000;

// GDK takes the desktop's token out of the environment when it opens the
// display: it is read before that, while the program's statics are made.
const std::string startToken = [] {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* value = std::getenv(name); value && *value)
            return std::string(value);
    return std::string();
}();

}  // namespace

struct InstanceChannel::Impl {
    struct Peer {
        Impl* owner;  // null once the channel has gone
        GSocketConnection* connection;
        GCancellable* cancel;
        std::string bytes;
        char buffer[kShowRequestMaxBytes];
    };

    std::string path;
    std::function<void(const std::string&)> onShow;
    GSocketService* service = nullptr;
    std::set<Peer*> peers;

    static gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->peers.size() >= kMaxConnections)
            return TRUE;  // not kept: the connection closes
        g_socket_set_timeout(g_socket_connection_get_socket(connection), kPeerTimeoutSeconds);
        auto* peer = new Peer{self, G_SOCKET_CONNECTION(g_object_ref(connection)), g_cancellable_new(), {}, {}};
        self->peers.insert(peer);
        ReadMore(peer);
        return TRUE;
    }

    static void ReadMore(Peer* peer)
    {
        GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(peer->connection));
        g_input_stream_read_async(in, peer->buffer, kShowRequestMaxBytes - peer->bytes.size(), G_PRIORITY_DEFAULT,
                                  peer->cancel, &Impl::OnRead, peer);
    }

    static void OnRead(GObject* source, GAsyncResult* result, gpointer data)
    {
        auto* peer = static_cast<Peer*>(data);
        const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
        if (!peer->owner || n <= 0) {
            Drop(peer);
            return;
        }
        peer->bytes.append(peer->buffer, static_cast<size_t>(n));
        if (ShowRequestIncomplete(peer->bytes)) {
            ReadMore(peer);
            return;
        }
        if (const auto token = DecodeShowRequest(peer->bytes)) {
            if (peer->owner->onShow)
                peer->owner->onShow(*token);
            GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(peer->connection));
            g_output_stream_write_all(out, kShowRequestReply.data(), kShowRequestReply.size(), nullptr, nullptr,
                                      nullptr);
        }
        Drop(peer);
    }

    static void Drop(Peer* peer)
    {
        if (peer->owner)
            peer->owner->peers.erase(peer);
        g_io_stream_close(G_IO_STREAM(peer->connection), nullptr, nullptr);
        g_object_unref(peer->connection);
        g_object_unref(peer->cancel);
        delete peer;
    }
};

InstanceChannel::InstanceChannel(const std::string& socketPath, std::function<void(const std::string&)> onShow)
    : impl_(std::make_unique<Impl>())
{
    impl_->onShow = std::move(onShow);
    if (socketPath.empty())
        return;
    // The caller holds the instance lock, so a socket left at the path is
    // one a program that ended without tidying up left behind. Anything
    // else there is not ours to remove.
    struct stat st {};
    if (::lstat(socketPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || ::unlink(socketPath.c_str()) != 0)
            return;
    }
    GSocketAddress* address = g_unix_socket_address_new(socketPath.c_str());
    GSocketService* service = g_socket_service_new();
    const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                         G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
    g_object_unref(address);
    if (!added) {
        g_object_unref(service);
        return;
    }
    ::chmod(socketPath.c_str(), 0600);
    impl_->path = socketPath;
    impl_->service = service;
    g_signal_connect(service, "incoming", G_CALLBACK(&Impl::OnIncoming), impl_.get());
    g_socket_service_start(service);
}

InstanceChannel::~InstanceChannel()
{
    for (Impl::Peer* peer : impl_->peers) {
        // The read still under way ends cancelled and frees its peer.
        peer->owner = nullptr;
        g_cancellable_cancel(peer->cancel);
    }
    impl_->peers.clear();
    if (impl_->service) {
        g_socket_service_stop(impl_->service);
        g_socket_listener_close(G_SOCKET_LISTENER(impl_->service));
        g_signal_handlers_disconnect_by_data(impl_->service, impl_.get());
        g_object_unref(impl_->service);
        ::unlink(impl_->path.c_str());
    }
}

bool InstanceChannel::Listening() const
{
    return impl_->service != nullptr;
}

bool InstanceChannel::AskToShow(const std::string& socketPath, const std::string& token)
{
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool shown = false;
    const std::string request = EncodeShowRequest(token);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        // The answer comes once the window is shown; a program that hangs
        // gives none, and the caller falls back to its message.
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        while (answer.size() < kShowRequestReply.size()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            char buffer[8];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<size_t>(n));
        }
        shown = answer.compare(0, kShowRequestReply.size(), kShowRequestReply) == 0;
    }
    ::close(fd);
    return shown;
}

std::string InstanceChannel::StartToken()
{
    return startToken;
}
