#include "chatui/ChatSocket.h"

#include "base/HostAddress.h"
#include "base/WxTextBytes.h"

ChatSocket::ChatSocket(int id, const ServerEndpoints& endpoints, Handlers handlers)
    : endpoints_(endpoints), handlers_(std::move(handlers)),
      lookup_([this](std::function<void()> delivery) {
          // Called on the lookup's worker thread: CallAfter only queues.
          events_.CallAfter(std::move(delivery));
      })
{
    events_.Bind(wxEVT_SOCKET, [this](wxSocketEvent& event) { HandleEvent(event); }, id);
    socket_ = new wxSocketClient(wxSOCKET_NOWAIT);
    socket_->SetEventHandler(events_, id);
    socket_->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_OUTPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG);
    socket_->Notify(true);
}

ChatSocket::~ChatSocket() { Destroy(); }

void ChatSocket::Destroy()
{
    lookup_.Cancel();
    if (!socket_)
        return;
    socket_->Notify(false);
    socket_->Destroy();
    socket_ = nullptr;
}

bool ChatSocket::IsConnected() const { return socket_ && socket_->IsConnected(); }

void ChatSocket::Write(const std::string& bytes)
{
    if (!IsConnected() || bytes.empty())
        return;
    if (QueuedBytes() + bytes.size() > kMaxQueuedBytes) {
        if (!toldOverflow_ && handlers_.overflow) {
            toldOverflow_ = true;
            handlers_.overflow();
        }
        return;
    }
    if (sent_ == queued_.size())
        ClearQueue();
    queued_.append(bytes);
    Flush();
}

void ChatSocket::Flush()
{
    while (socket_ && sent_ < queued_.size()) {
        socket_->Write(queued_.data() + sent_, static_cast<wxUint32>(queued_.size() - sent_));
        const std::size_t n = socket_->LastWriteCount();
        sent_ += n;
        // Nothing more fits now: the output notification says when it does.
        if (n == 0 || socket_->Error())
            break;
    }
    if (sent_ == queued_.size()) {
        ClearQueue();
        toldOverflow_ = false;
    } else if (sent_ > (std::size_t{1} << 20) && sent_ * 2 > queued_.size()) {
        // Keeps the queue's memory near what is still waiting.
        queued_.erase(0, sent_);
        sent_ = 0;
    }
}

void ChatSocket::ClearQueue()
{
    queued_.clear();
    sent_ = 0;
}

void ChatSocket::StartConnect()
{
    ClearQueue();
    if (const std::optional<uint32_t> address = NumericIPv4(endpoints_.host)) {
        ConnectTo(*address);
        return;
    }
    if (handlers_.lookingUp)
        handlers_.lookingUp(endpoints_.host);
    lookup_.Start(endpoints_.host, [this](HostLookup::Outcome outcome, uint32_t address) {
        if (outcome == HostLookup::Outcome::Found)
            ConnectTo(address);
        else if (handlers_.lookupFailed)
            handlers_.lookupFailed(endpoints_.host, outcome == HostLookup::Outcome::TimedOut);
    });
}

void ChatSocket::ConnectTo(uint32_t ipv4)
{
    if (!socket_)
        return;
    // A dotted address: the toolkit looks nothing up.
    const std::string dotted = std::to_string(ipv4 >> 24) + "." + std::to_string(ipv4 >> 16 & 255) + "." +
                               std::to_string(ipv4 >> 8 & 255) + "." + std::to_string(ipv4 & 255);
    wxIPV4address address;
    address.Hostname(BytesToWx(dotted));
    address.Service(endpoints_.chatPort);
    socket_->Connect(address, false);
}

void ChatSocket::CloseLink()
{
    lookup_.Cancel();
    ClearQueue();
    if (socket_)
        socket_->Close();
}

void ChatSocket::HandleEvent(wxSocketEvent& event)
{
    if (!socket_)
        return;
    switch (event.GetSocketEvent()) {
    case wxSOCKET_INPUT: {
        // One read per notification: further waiting bytes raise further
        // notifications, so other events get their turn during a flood. A
        // read of 64 KiB carries hundreds of lines, so the costs paid once
        // per notification (scrolling the page to its end, the loop) are
        // shared. The receiver copies the bytes before it handles a line,
        // so a read made from a dialog's nested loop may reuse the buffer.
        readBuffer_.resize(64 * 1024);
        socket_->Read(readBuffer_.data(), static_cast<wxUint32>(readBuffer_.size()));
        const std::size_t n = socket_->LastReadCount();
        if (n > 0 && handlers_.input)
            handlers_.input(std::string_view(readBuffer_.data(), n));
        break;
    }
    case wxSOCKET_OUTPUT:
        Flush();
        break;
    case wxSOCKET_CONNECTION:
        if (handlers_.connected)
            handlers_.connected();
        break;
    case wxSOCKET_LOST:
        ClearQueue();
        if (handlers_.lost)
            handlers_.lost();
        break;
    }
}
