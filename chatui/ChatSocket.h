#pragma once
// The chat link's TCP socket. It never waits: writes go into a queue that
// the socket drains as far as it can at once and again on each output
// notification, so a full send buffer neither blocks the window nor runs a
// nested event loop, and every line leaves whole and in order. Reads are
// handed on as they come, one read per input notification.
#include <wx/socket.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/HostLookup.h"
#include "base/ServerEndpoints.h"
#include "chat/ChatLinkPort.h"

class ChatSocket : public ChatLinkPort {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(std::string_view)> input;
        std::function<void()> lost;
        // The queue was full and a write was dropped (once until it empties).
        std::function<void()> overflow;
        // The connect waits for the host's name to be looked up.
        std::function<void(const std::string& host)> lookingUp;
        // The name could not be looked up (timedOut: no answer in time); no
        // connect is made and no lost notification follows.
        std::function<void(const std::string& host, bool timedOut)> lookupFailed;
    };

    // Lines waiting to be sent are held up to this many bytes; a write that
    // would pass it is dropped whole.
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{4} << 20;

    // The socket's notifications carry the given id and come back to this
    // object, which hands them to the handlers.
    ChatSocket(int id, const ServerEndpoints& endpoints, Handlers handlers);
    ~ChatSocket() override;
    ChatSocket(const ChatSocket&) = delete;
    ChatSocket& operator=(const ChatSocket&) = delete;

    // ChatLinkPort. Write queues bytes (whole lines) and sends what the
    // socket takes now; StartConnect has the chat server's name looked up
    // off this thread (HostLookup) unless it is a dotted address, and
    // connects when the address comes; CloseLink forgets unsent bytes and
    // a lookup still running.
    bool IsConnected() const override;
    void Write(const std::string& bytes) override;
    void StartConnect() override;
    void CloseLink() override;
    // Stops notifications and destroys the socket (shut-down).
    void Destroy();

    std::size_t QueuedBytes() const { return queued_.size() - sent_; }

private:
    void HandleEvent(wxSocketEvent& event);
    void Flush();
    void ClearQueue();
    void ConnectTo(uint32_t ipv4);

    ServerEndpoints endpoints_;
    // Receives the socket's notifications; notifications still queued when
    // this object goes are dropped with it.
    wxEvtHandler events_;
    wxSocketClient* socket_ = nullptr;
    Handlers handlers_;
    std::string queued_;
    std::size_t sent_ = 0;  // bytes of queued_ already written
    bool toldOverflow_ = false;
    std::vector<char> readBuffer_;
    HostLookup lookup_;
};
